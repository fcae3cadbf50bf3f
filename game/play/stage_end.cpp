#include "game/play/stage_end.h"

#include "game/core/music.h"
#include "game/core/settings.h"
#include "game/data/data_files.h"
#include "game/play/keywords.h"
#include "game/play/layouts.h"
#include "game/play/lost_ball.h"
#include "game/play/stage_chain.h"
#include "game/play/stage_start.h"
#include "game/play/stages.h"
#include "game/text/bitmap_text.h"
#include "kit/kit.h"

namespace {

constexpr int kSun = 11;
constexpr int kLeftEarth = 9;  // stage_no once the chain has passed the earth
constexpr int kLeftSun = 12;   // stage_no once the chain has passed the sun
constexpr int kBonusOffset = 20;
constexpr int kRetriesForSadEnding = 30;
constexpr int kOverlayAlpha = 200;
// Where a lost ball waits, out of sight, for R or Q.
constexpr int kParkedBallX = 320;
constexpr int kParkedBallY = 800;
constexpr int kBonusSuccessPoints = 1000;
constexpr int kLowestInertiaSetting = 8;

constexpr int kKeywordResult = 1;
constexpr int kSuccessResult = 2;
constexpr int kFailureResult = 3;

constexpr int kStoryInterlude = 2;

void DrawCover(const Game& g) {
  SetBlendMode(kBlendAlpha, kOverlayAlpha);
  DrawImageAt(160, 0, g.assets.cover_b_image, 1);
  SetBlendMode(kBlendNone, 0);
}

void DrawPressAnyKey(const Game& g) {
  DrawDetailPlusText(g, 256, 300, "press any key");
}

// The countdown's overlay. A planet whose keyword is met shows nothing over
// the cover, since its moon usually follows at once; the chain judges the
// keyword again at the stage's end, after the bonuses.
void DrawResult(Game& g) {
  DrawCover(g);
  const int s = g.stage_no;
  if (!IsBonusStage(s)) {
    if (KeywordOpensBonusStage(g, s)) {
      g.play.stage_result = kKeywordResult;
      return;
    }
    DrawSystemFont01Text(g, 205, 190, "achieved");
    DrawPressAnyKey(g);
    return;
  }
  if (GridCleared(g)) {
    DrawSystemFont01Text(g, 220, 190, "success");
    g.play.stage_result = kSuccessResult;
  } else {
    DrawSystemFont01Text(g, 220, 190, "failure");
    g.play.stage_result = kFailureResult;
  }
  DrawPressAnyKey(g);
}

void DrawLostBallPrompt(const Game& g) {
  DrawCover(g);
  DrawSystemFont02Text(g, 220, 160, "r:retry");
  DrawSystemFont02Text(g, 220, 215, "q:quit");
}

void PlayResultEffect(Game& g) {
  const int result = g.play.stage_result;
  if (result == kKeywordResult && g.stage_no == 8) {
    PlayEffect(g.assets.se_bonus);
  } else if (result == kSuccessResult) {
    PlayEffect(g.assets.se_success);
    g.score += kBonusSuccessPoints;
  } else if (result == kFailureResult) {
    PlayEffect(g.assets.se_failure);
  }
}

// A heavier paddle earns more: 9 points for each inertia step above 8.
void AddInertiaBonus(Game& g) {
  const int inertia = InertiaSetting(g);
  if (inertia > kLowestInertiaSetting) g.score += 9 * inertia - 72;
}

// An ending's story is followed by the ranking, so the ranking is read now and
// its fade-in set to begin from nothing; the ending's tune is loaded the first
// time and given the current music volume.
void PrepareEnding(Game& g, bool sun) {
  g.fade_a = 0;
  g.fade_b = 0;
  g.rank.new_entry_pending = 0;
  LoadRankingFile(g);
  if (sun) {
    PrepareSunEndMusic(g);
  } else {
    PrepareBadEndMusic(g);
  }
  g.scene = kSceneStory;
}

void EndReplay(Game& g) {
  g.fade_a = 0;
  g.fade_b = 0;
  g.memory_mode = 0;
  g.scene = kSceneTitleFade;
}

}  // namespace

void FinishStage(Game& g) {
  Play& p = g.play;
  SwitchMusic(g, StageTune(g), 0);
  PlayResultEffect(g);
  RecordStageClear(g);
  AddInertiaBonus(g);
  if (IsBonusStage(g.stage_no)) {
    g.stage_no -= kBonusOffset;
    p.bonus_label_on = 0;
    p.bonus_label_frames = 0;
  }
  if (g.memory_mode != 1) AdvanceChain(g);
  // A moon chosen by the chain starts at once; everything else waits, with the
  // result still on the screen, for a key.
  if (g.stage_no < kBonusOffset) WaitForAnyInput();
  p.stage_result = 0;
  if (g.memory_mode == 1) {
    // Every replay, venus's included, ends on the title.
    EndReplay(g);
  } else if (g.stage_no == kLeftEarth) {
    if (g.retry_count >= kRetriesForSadEnding) {
      // story_part still holds the sad ending, which the opening left in it.
      PrepareEnding(g, false);
    } else {
      g.story_part = kStoryInterlude;
      g.scene = kSceneStory;
    }
  } else if (g.stage_no == kLeftSun) {
    // story_part holds the closing story, which the interlude left in it.
    PrepareEnding(g, true);
  }
  // The stage in stage_no is prepared whatever scene comes next: a story part
  // that hands back to play finds it ready.
  StartNextStage(g);
}

void HandleStageEnd(Game& g) {
  Play& p = g.play;
  if (GridCleared(g)) {
    p.end_counter -= 1;
    // The sun's flips could bring blocks back during the countdown.
    if (g.stage_no == kSun) {
      for (int32_t& cell : p.cells) cell = 0;
    }
  }
  if (p.end_counter > 0) {
    DrawLostBallPrompt(g);
  } else if (p.end_counter < 0) {
    DrawResult(g);
  }
  if (p.end_counter >= kLostBallKeysFrom) {
    p.ball_x = kParkedBallX;
    p.ball_y = kParkedBallY;
    if (KeyHeld(g, kKeyR)) {
      RetryAfterLostBall(g);
    } else if (KeyHeld(g, kKeyQ)) {
      QuitAfterLostBall(g);
    }
  } else if (p.end_counter <= kStageEndCount) {
    FinishStage(g);
  }
}
