// The end of a ball and of a stage, run on the real frame loop: the lost-ball
// prompt with R and Q, the retry's paddles, the result overlay and its effects,
// the clear flags, the chain of stages with their moons, the wait for a key,
// the endings' hand-over to the story and the end of a replay.
#include "game/play/stage_end.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "distinct_handles.h"
#include "game/core/asset_catalogue.h"
#include "game/core/frame_loop.h"
#include "game/data/data_files.h"
#include "game/play/layouts.h"
#include "game/play/stage_start.h"
#include "game/text/bitmap_text.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"
#include "support/runner.h"

namespace {

// A key the play scene never reads: it ends a wait without launching the ball.
constexpr int kKeyA = 30;

int CountSound(SoundOp op, int handle) {
  int count = 0;
  for (const SoundCall& c : ProbeSoundJournal()) count += c.op == op && c.handle == handle ? 1 : 0;
  return count;
}

int CountLoads(const char* path) {
  int count = 0;
  for (const SoundCall& c : ProbeSoundJournal()) count += c.op == SoundOp::Load && c.path == path;
  return count;
}

bool DrawnAt(int handle, int x, int y) {
  for (const DrawCall& c : ProbeDrawJournal()) {
    if (c.op == DrawOp::At && c.handle == handle && c.x == x && c.y == y) return true;
  }
  return false;
}

// Whether this frame drew `text` glyph by glyph from `sheet`.
bool DrewText(const int* sheet, int (*map)(unsigned char), int advance, int x, int y,
              const char* text) {
  for (size_t i = 0; text[i] != '\0'; ++i) {
    if (text[i] == ' ') continue;
    const int handle = sheet[map(static_cast<unsigned char>(text[i]))];
    if (!DrawnAt(handle, x + advance * static_cast<int>(i), y)) return false;
  }
  return true;
}

bool DrewSystem01(const Game& g, int x, int y, const char* text) {
  return DrewText(g.assets.font_sys1, SystemGlyphMap, kSystemFontAdvance, x, y, text);
}
bool DrewSystem02(const Game& g, int x, int y, const char* text) {
  return DrewText(g.assets.font_sys2, SystemGlyphMap, kSystemFontAdvance, x, y, text);
}
bool DrewPressAnyKey(const Game& g) {
  return DrewText(g.assets.font_detail_plus, DetailGlyphMap, kDetailFontAdvance, 256, 300,
                  "press any key");
}

bool CoverDrawnAtAlpha200(const Game& g) {
  for (const DrawCall& c : ProbeDrawJournal()) {
    if (c.op == DrawOp::At && c.handle == g.assets.cover_b_image && c.x == 160 && c.y == 0 &&
        c.blend_mode == kBlendAlpha && c.blend_param == 200) {
      return true;
    }
  }
  return false;
}

// A game in the play scene on the real frame loop. The keyboard plays a script
// of frames; once it runs out it alternates between nothing and a key the play
// never reads, so that every wait for a key ends within two frames. A frame
// waited for a key when it read more than its own frame of keys.
class StageEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ProbeSetKeySource([this](unsigned char keys[256]) { return NextKeys(keys); });
    StartGame(g);
    GiveDistinctHandles(g);
    // Stage tunes with handles of their own, as if each had been loaded.
    for (int entry = 0; entry < 11; ++entry) {
      g.assets.stage_bgm[entry] = 61000 + entry;
      g.music.stage_bgm_loaded[entry] = 1;
    }
    for (int stage : {21, 22, 23, 24, 25, 27, 28}) {
      g.assets.bonus_bgm[stage] = 62000 + stage;
      g.music.bonus_bgm_loaded[stage - 21] = 1;
    }
    StartNewGame(g);
    g.scene = kScenePlay;
    g.story_part = 1;  // as the opening leaves it
  }

  bool NextKeys(unsigned char keys[256]) {
    ++key_reads;
    std::memset(keys, 0, 256);
    if (!script.empty()) {
      for (int code : script.front()) keys[code] = 1;
      script.pop_front();
      return true;
    }
    if (window_closed) return false;
    filler_pressed = !filler_pressed;
    if (filler_pressed) keys[kKeyA] = 1;
    return true;
  }

  void Hold(std::vector<int> keys, int frames = 1) {
    for (int i = 0; i < frames; ++i) script.push_back(keys);
  }

  // One frame; returns the frames of keys a wait for a key consumed in it.
  int Frame() {
    ProbeClearJournals();
    const int before = key_reads;
    EXPECT_TRUE(RunFrames(g, 1));
    return key_reads - before - 1;
  }

  // Starts `stage` as the chain would.
  void Reach(int stage) {
    g.stage_no = stage;
    StartNextStage(g);
    g.scene = kScenePlay;
  }

  void ClearGrid() {
    for (int32_t& cell : g.play.cells) cell = 0;
  }

  // Puts the ball below the field, falling: lost from the next frame on.
  void LoseBall() {
    Play& p = g.play;
    p.ball_state = 2;
    p.ball_x = 300;
    p.ball_y = 600;
    p.ball_vx = 0.0;
    p.ball_vy = 3.0;
  }

  // Runs frames until the stage ends (stage_no or the scene changes) and
  // tells whether it waited for a key, keeping the frames of keys the wait
  // consumed in wait_frames; fails after 40 frames.
  bool RunToStageEnd() {
    const int stage = g.stage_no;
    for (int frame = 0; frame < 40; ++frame) {
      wait_frames = Frame();
      if (g.stage_no != stage || g.scene != kScenePlay) return wait_frames > 0;
    }
    ADD_FAILURE() << "stage " << stage << " did not end";
    return false;
  }

  // A ranking file unlike the table in memory.
  void WriteOtherRankingFile() {
    Game other{};
    std::memcpy(other.ranking, g.ranking, sizeof g.ranking);
    std::strcpy(other.ranking[0].name, "fromfile");
    other.ranking[0].score = 77777;
    SaveRankingFile(other);
  }

  ScratchDir dir;
  HeadlessKit kit;
  Game g{};
  std::deque<std::vector<int>> script;
  int key_reads = 0;
  int wait_frames = 0;
  bool filler_pressed = false;
  bool window_closed = false;
};

// ---- A lost ball ------------------------------------------------------------------

TEST_F(StageEnd, ALostBallShowsThePromptAtOnceButTakesKeysFromItsThirtiethFrame) {
  struct Case {
    const char* name;
    std::vector<int> held;
    int scene_after;
    int retries_after;
  };
  const Case cases[] = {
      {"R", {kKeyR}, kScenePlay, 1},
      {"Q", {kKeyQ}, kSceneRankingFade, 0},
      {"R and Q", {kKeyR, kKeyQ}, kScenePlay, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartNewGame(g);
    g.scene = kScenePlay;
    g.play.cells[0] = 3;  // a block left, so nothing counts down
    LoseBall();
    Hold(c.held, 30);
    for (int frame = 1; frame <= 29; ++frame) {
      Frame();
      ASSERT_EQ(g.play.end_counter, frame);
      ASSERT_TRUE(CoverDrawnAtAlpha200(g));
      ASSERT_TRUE(DrewSystem02(g, 220, 160, "r:retry"));
      ASSERT_TRUE(DrewSystem02(g, 220, 215, "q:quit"));
      ASSERT_EQ(g.scene, kScenePlay);
      ASSERT_EQ(g.retry_count, 0);
    }
    Frame();
    EXPECT_EQ(g.scene, c.scene_after);
    EXPECT_EQ(g.retry_count, c.retries_after);
    script.clear();
  }
}

TEST_F(StageEnd, AWaitingBallIsParkedOutOfSightUntilAKeyComes) {
  g.play.cells[0] = 3;
  LoseBall();
  Hold({}, 40);
  for (int frame = 1; frame <= 40; ++frame) Frame();
  EXPECT_EQ(g.play.end_counter, 40);
  EXPECT_EQ(g.play.ball_x, 320);
  EXPECT_GE(g.play.ball_y, 800);
  EXPECT_EQ(g.play.play_frames, 0) << "the clock stops while the ball is lost";
  Hold({kKeyR});
  Frame();
  EXPECT_EQ(g.play.end_counter, 0);
  EXPECT_EQ(g.retry_count, 1);
}

TEST_F(StageEnd, ARetryPutsTheBallBackAndLeavesTheStageAsItWas) {
  Reach(3);
  g.settings[kSettingSpeed].value = 7;
  g.score = 1234;
  g.play.cells[5] = 0;
  g.play.paddle_v = 4;
  int32_t cells[kCellCount];
  std::memcpy(cells, g.play.cells, sizeof cells);
  const int tune = g.assets.stage_bgm[2];
  LoseBall();
  Hold({kKeyR}, 30);
  int stops = 0;
  for (int frame = 0; frame < 30; ++frame) {
    Frame();
    stops += CountSound(SoundOp::Stop, tune);
  }
  ASSERT_EQ(g.retry_count, 1);
  const Play& p = g.play;
  EXPECT_EQ(p.ball_x, 314);
  EXPECT_EQ(p.ball_y, 407);
  EXPECT_EQ(p.ball_state, 0);
  EXPECT_EQ(p.ball_speed, 7.0f);
  EXPECT_EQ(p.paddle_y, 420);
  EXPECT_EQ(p.end_counter, 0);
  EXPECT_EQ(g.score, 1234);
  EXPECT_EQ(std::memcmp(cells, p.cells, sizeof cells), 0);
  EXPECT_EQ(stops, 0) << "the stage's tune plays on";
}

// Links only the paddle pictures into the scratch folder, so that each retry's
// picture is a real load with a path of its own.
void LinkPaddlePictures(const ScratchDir& dir) {
  namespace fs = std::filesystem;
  fs::create_directory(fs::path(dir.path()) / "画像");
  fs::create_directory_symlink(fs::path(VIRELLO_RUN_DIR) / "画像" / "paddle",
                               fs::path(dir.path()) / "画像" / "paddle");
}

TEST_F(StageEnd, EachRetryBeforeVenusLoadsThePaddleOfItsRetryCount) {
  LinkPaddlePictures(dir);
  struct Case {
    int stage;
    int retries_before;
    const char* picture;
    int width, x_max, x;
  };
  const Case cases[] = {
      {1, 0, "画像/paddle/01.png", 50, 429, 295},  {1, 1, "画像/paddle/01.png", 50, 429, 295},
      {4, 5, "画像/paddle/02.png", 50, 429, 295},  {4, 11, "画像/paddle/03.png", 50, 429, 295},
      {6, 40, "画像/paddle/07.png", 50, 429, 295}, {4, 41, "画像/paddle/08.png", 68, 411, 286},
      {7, 53, "画像/paddle/10.png", 68, 411, 286}, {8, 59, "画像/paddle/11.png", 86, 393, 277},
      {8, 99, "画像/paddle/11.png", 86, 393, 277},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.retries_before + 1);
    Reach(c.stage);
    g.retry_count = c.retries_before;
    g.play.cells[0] = 3;
    const int old_picture = g.assets.paddle_image;
    LoseBall();
    Hold({kKeyR}, 30);
    for (int frame = 0; frame < 30; ++frame) Frame();
    ASSERT_EQ(g.retry_count, c.retries_before + 1);
    EXPECT_NE(g.assets.paddle_image, old_picture) << "loaded again";
    EXPECT_EQ(ProbeImagePath(g.assets.paddle_image), c.picture);
    EXPECT_EQ(g.play.paddle_w, c.width);
    EXPECT_EQ(g.play.paddle_x_max, c.x_max);
    EXPECT_EQ(g.play.paddle_x, c.x);
  }
}

TEST_F(StageEnd, ARetryFromVenusOnKeepsThePaddleAndCentresIt) {
  for (int stage : {9, 10, 11}) {
    SCOPED_TRACE(stage);
    Reach(stage);
    g.play.paddle_w = 68;  // whatever width it came with
    g.play.paddle_x_max = 0;
    g.assets.paddle_image = 4242;
    g.retry_count = 41;
    g.play.cells[0] = 3;
    LoseBall();
    Hold({kKeyR}, 30);
    for (int frame = 0; frame < 30; ++frame) Frame();
    EXPECT_EQ(g.retry_count, 42);
    EXPECT_EQ(g.assets.paddle_image, 4242);
    EXPECT_EQ(g.play.paddle_w, 68);
    EXPECT_EQ(g.play.paddle_x_max, 411);
    EXPECT_EQ(g.play.paddle_x, 286);
  }
}

TEST_F(StageEnd, QuitStopsTheTuneAndOpensTheRankingReadFromItsFile) {
  struct Case {
    int memory_mode;
    int scene;
  };
  for (const Case& c : {Case{0, kSceneRankingFade}, Case{1, kSceneMemoryList}}) {
    SCOPED_TRACE(c.memory_mode);
    WriteOtherRankingFile();
    g.ranking[0].score = 1;
    Reach(2);
    g.memory_mode = c.memory_mode;
    g.play.cells[0] = 3;
    const int tune = g.assets.stage_bgm[1];
    g.bgm_playing = 1;  // the launch started it
    g.fade_a = 99;
    g.fade_b = 98;
    g.rank.new_entry_pending = 1;
    LoseBall();
    Hold({kKeyQ}, 30);
    for (int frame = 0; frame < 29; ++frame) Frame();
    Frame();
    EXPECT_EQ(g.scene, c.scene);
    EXPECT_EQ(g.memory_mode, 0);
    EXPECT_EQ(CountSound(SoundOp::Stop, tune), 1);
    EXPECT_EQ(g.bgm_playing, 0);
    EXPECT_EQ(g.fade_a, 0);
    EXPECT_EQ(g.fade_b, 0);
    EXPECT_EQ(g.rank.new_entry_pending, 0);
    EXPECT_STREQ(g.ranking[0].name, "fromfile");
    EXPECT_EQ(g.ranking[0].score, 77777);
    EXPECT_EQ(g.stage_no, 2) << "the ranking judges the stage reached";
  }
}

// ---- The countdown and the result ---------------------------------------------------

TEST_F(StageEnd, AClearedGridEndsTheStageInTheTwentiethFrameOfItsCountdown) {
  g.play.cells[0] = 3;
  Frame();
  ClearGrid();
  for (int frame = 1; frame <= 19; ++frame) {
    Frame();
    ASSERT_EQ(g.play.end_counter, -frame);
    ASSERT_EQ(g.stage_no, 1);
  }
  Frame();
  EXPECT_EQ(g.stage_no, 21) << "pluto without a retry: its moon";
  EXPECT_EQ(g.play.end_counter, 0);
}

TEST_F(StageEnd, ABallLostDuringTheCountdownDoesNotDelayTheEnd) {
  Reach(2);
  ClearGrid();
  LoseBall();
  EXPECT_TRUE(RunToStageEnd());
  EXPECT_EQ(g.stage_no, 3);
  EXPECT_EQ(g.play.play_frames, 0) << "the next stage starts afresh";
}

TEST_F(StageEnd, OnTheSunALostBallTurnsIntoAClearWhenTheGridEmpties) {
  Reach(11);
  g.retry_count = 5;
  g.play.sun_flip_frames = 0;  // no flip of the sun's own within the test
  for (int32_t& cell : g.play.cells) cell = cell > 0 && cell < 100 ? -1 : cell;
  g.play.cells[0] = 3;
  LoseBall();
  for (int frame = 0; frame < 12; ++frame) Frame();
  ASSERT_EQ(g.play.end_counter, 12);
  g.play.cells[0] = -4;  // a flip turned the last block unbreakable
  Frame();
  EXPECT_EQ(g.play.end_counter, 11);
  for (int32_t cell : g.play.cells) ASSERT_EQ(cell, 0) << "no flip can bring blocks back";
  EXPECT_TRUE(RunToStageEnd());
  EXPECT_EQ(g.stage_no, 12);
  EXPECT_EQ(g.clear_flags[11], 1);
  EXPECT_EQ(g.scene, kSceneStory);
}

TEST_F(StageEnd, APlanetShowsAchievedOrNothingWhenItsKeywordIsMet) {
  g.retry_count = 1;
  ClearGrid();
  Frame();
  EXPECT_TRUE(CoverDrawnAtAlpha200(g));
  EXPECT_TRUE(DrewSystem01(g, 205, 190, "achieved"));
  EXPECT_TRUE(DrewPressAnyKey(g));
  EXPECT_EQ(g.play.stage_result, 0);

  StartNewGame(g);
  g.scene = kScenePlay;
  ClearGrid();
  Frame();
  EXPECT_TRUE(CoverDrawnAtAlpha200(g));
  EXPECT_FALSE(DrewSystem01(g, 205, 190, "achieved"));
  EXPECT_FALSE(DrewPressAnyKey(g));
  EXPECT_EQ(g.play.stage_result, 1);
}

TEST_F(StageEnd, UranusAtTheMinuteHidesItsTextThenShowsItAndGoesOnToSaturn) {
  Reach(3);
  g.play.play_frames = 3585;  // 3586 in the first frame of the countdown
  ClearGrid();
  for (int frame = 1; frame <= 13; ++frame) Frame();
  EXPECT_EQ(g.play.play_frames, 3598);
  EXPECT_EQ(g.play.stage_result, 1);
  EXPECT_FALSE(DrewSystem01(g, 205, 190, "achieved"));
  Frame();
  Frame();
  EXPECT_EQ(g.play.play_frames, 3600);
  EXPECT_TRUE(DrewSystem01(g, 205, 190, "achieved"));
  EXPECT_EQ(g.play.stage_result, 1) << "a text drawn later leaves the 1";
  EXPECT_TRUE(RunToStageEnd());
  EXPECT_EQ(g.stage_no, 4);
  EXPECT_EQ(g.play.stage_result, 0);
}

TEST_F(StageEnd, TheInertiaBonusCanLiftNeptuneToItsKeywordAfterTheOverlay) {
  struct Case {
    int inertia;
    int score;
    int score_after;
    int next_stage;
    bool waits;
  };
  const Case cases[] = {
      {15, 4990, 5053, 22, false}, {8, 5000, 5000, 3, true}, {9, 100, 109, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inertia);
    StartNewGame(g);
    g.scene = kScenePlay;
    Reach(2);
    g.settings[kSettingInertia].value = c.inertia;
    g.score = c.score;
    ClearGrid();
    Frame();
    EXPECT_TRUE(DrewSystem01(g, 205, 190, "achieved"));
    EXPECT_EQ(RunToStageEnd(), c.waits);
    EXPECT_EQ(g.score, c.score_after);
    EXPECT_EQ(g.stage_no, c.next_stage);
  }
}

TEST_F(StageEnd, ABonusStageEndsInSuccessOrFailureAndItsFlagIsSetEitherWay) {
  struct Case {
    const char* name;
    bool cleared;
    const char* text;
    int result;
    int score_after;
  };
  const Case cases[] = {{"cleared", true, "success", 2, 1000 + 63},
                        {"ball lost", false, "failure", 3, 63}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartNewGame(g);
    g.scene = kScenePlay;
    g.keyword_won[1] = 1;  // pluto has opened its moon
    g.settings[kSettingInertia].value = 15;
    g.clear_flags[12] = 0;
    Reach(21);
    const int tune = g.assets.bonus_bgm[21];
    ASSERT_EQ(g.bgm_playing, 1) << "the moon's tune starts with the stage";
    if (c.cleared) {
      ClearGrid();
    } else {
      LoseBall();
    }
    Frame();
    EXPECT_EQ(g.play.end_counter, -1);
    EXPECT_TRUE(DrewSystem01(g, 220, 190, c.text));
    EXPECT_TRUE(DrewPressAnyKey(g));
    EXPECT_EQ(g.play.stage_result, c.result);
    EXPECT_TRUE(RunToStageEnd());
    EXPECT_EQ(CountSound(SoundOp::Stop, tune), 1);
    EXPECT_EQ(g.bgm_playing, 0) << "neptune's tune waits for the launch";
    EXPECT_EQ(g.stage_no, 2);
    EXPECT_EQ(g.score, c.score_after);
    EXPECT_EQ(g.clear_flags[12], 1);
    EXPECT_EQ(g.play.bonus_label_on, 0);
    EXPECT_EQ(g.play.bonus_label_frames, 0);
    EXPECT_EQ(g.play.stage_result, 0);
  }
}

TEST_F(StageEnd, TheResultEffectsPlayOnceForSuccessFailureAndTheEarthsKeyword) {
  struct Case {
    const char* name;
    int stage;
    bool cleared;
    bool keyword;
    int Assets::*effect;  // nullptr: silent
  };
  const Case cases[] = {
      {"moon success", 22, true, false, &Assets::se_success},
      {"moon failure", 24, false, false, &Assets::se_failure},
      {"earth keyword", 8, true, true, &Assets::se_bonus},
      {"mars keyword", 7, true, true, nullptr},
      {"earth achieved", 8, true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartNewGame(g);
    g.scene = kScenePlay;
    g.retry_count = 3;
    Reach(c.stage);
    if (c.keyword) {
      g.play.catch_count = 10;
      g.play.earth_hits = 301;
    }
    if (c.cleared) {
      ClearGrid();
    } else {
      LoseBall();
    }
    int effects = 0;
    int wanted = 0;
    for (int frame = 0; frame < 20; ++frame) {
      Frame();
      for (int handle : {g.assets.se_success, g.assets.se_failure, g.assets.se_bonus}) {
        effects += CountSound(SoundOp::Start, handle);
      }
      if (c.effect != nullptr) wanted += CountSound(SoundOp::Start, g.assets.*c.effect);
    }
    EXPECT_EQ(effects, c.effect != nullptr ? 1 : 0);
    EXPECT_EQ(wanted, c.effect != nullptr ? 1 : 0);
  }
}

// ---- The chain of stages --------------------------------------------------------------

// Meets the keyword of `planet` with what it counts.
void MeetKeyword(Game& g, int planet) {
  Play& p = g.play;
  switch (planet) {
    case 2:
      g.score = 6000;
      break;
    case 4:
      p.bonus_block_hit = 1;
      break;
    case 5:
      p.ball_speed = static_cast<float>(g.settings[kSettingSpeed].value) + 2.0f;
      break;
    case 7:
      p.catch_count = 12;
      break;
    case 8:
      p.earth_hits = 301;
      break;
    default:
      break;  // pluto (no retry) and uranus (within a minute) hold already
  }
}

TEST_F(StageEnd, AGameThatMeetsEveryKeywordVisitsEveryMoonAndWaitsOnlyAfterAResult) {
  struct Step {
    int stage;
    bool waits;
  };
  const Step chain[] = {{1, false}, {21, true}, {2, false}, {22, true}, {3, false}, {23, true},
                        {4, false}, {24, true}, {5, false}, {25, true}, {6, true},  {7, false},
                        {27, true}, {8, false}, {28, true}, {9, true},  {10, true}, {11, true}};
  for (const Step& step : chain) {
    SCOPED_TRACE(step.stage);
    ASSERT_EQ(g.stage_no, step.stage);
    MeetKeyword(g, step.stage);
    ClearGrid();
    EXPECT_EQ(RunToStageEnd(), step.waits);
    // The story scene after the earth hands back to play on venus.
    if (step.stage == 28) {
      EXPECT_EQ(g.scene, kSceneStory);
      EXPECT_EQ(g.story_part, 2);
      g.scene = kScenePlay;
    }
  }
  EXPECT_EQ(g.stage_no, 12);
  EXPECT_EQ(g.scene, kSceneStory);
  for (int planet : {1, 2, 3, 4, 5, 7, 8}) EXPECT_EQ(g.keyword_won[planet], 1) << planet;
  for (int flag = 0; flag < kClearFlagCount; ++flag) {
    EXPECT_EQ(g.clear_flags[flag], flag == 19 ? 0 : 1) << flag;
  }
  EXPECT_EQ(g.score, 6000 + 6 * 1000) << "neptune's 6000 and the later moons' success";
}

TEST_F(StageEnd, AGameWithoutKeywordsGoesFromPlanetToPlanetWithAWaitAfterEach) {
  g.retry_count = 1;
  for (int stage = 1; stage <= 8; ++stage) {
    SCOPED_TRACE(stage);
    ASSERT_EQ(g.stage_no, stage);
    g.play.play_frames = 4000;  // past uranus's minute
    ClearGrid();
    EXPECT_TRUE(RunToStageEnd());
  }
  EXPECT_EQ(g.stage_no, 9);
  for (int planet = 1; planet <= 11; ++planet) EXPECT_EQ(g.keyword_won[planet], 0);
}

TEST_F(StageEnd, TheWaitTakesAKeyPressedAfterEveryKeyWasReleased) {
  g.retry_count = 1;
  ClearGrid();
  Hold({}, 19);
  // The last countdown frame holds a key; the wait needs it released first, and
  // the key that ends it is seen by the game only in the next frame's counts.
  Hold({kKeyA});
  Hold({kKeyA}, 2);
  Hold({});
  Hold({kKeyQ});
  Hold({kKeyR});
  EXPECT_TRUE(RunToStageEnd());
  EXPECT_EQ(wait_frames, 4);
  EXPECT_EQ(g.stage_no, 2);
  Frame();
  EXPECT_EQ(g.key_count[kKeyR], 1);
  EXPECT_EQ(g.key_count[kKeyQ], 0);
  EXPECT_EQ(g.scene, kScenePlay);
}

TEST_F(StageEnd, AWindowClosedDuringTheWaitEndsTheLoopAfterTheStageIsPrepared) {
  g.retry_count = 1;
  ClearGrid();
  Hold({}, 20);
  window_closed = true;
  EXPECT_TRUE(RunFrames(g, 20));
  EXPECT_EQ(g.stage_no, 2);
  EXPECT_FALSE(RunFrames(g, 1));
}

// ---- The endings and the end of a replay ---------------------------------------------------

TEST_F(StageEnd, TheEarthEndsInTheSadEndingFromThirtyRetriesAndInTheInterludeBelow) {
  struct Case {
    int retries;
    int story_part;
    int sad_flag;
    bool ranking_read;
    int tune_loads;  // the sad ending's tune is loaded the first time it is needed
  };
  const Case cases[] = {{29, 2, 0, false, 0}, {30, 1, 1, true, 1}, {35, 1, 1, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.retries);
    StartNewGame(g);
    g.story_part = 1;
    g.clear_flags[19] = 0;
    g.fade_a = 50;
    g.rank.new_entry_pending = 1;
    WriteOtherRankingFile();
    g.ranking[0].score = 1;
    Reach(8);
    g.retry_count = c.retries;
    ClearGrid();
    ProbeClearJournals();
    EXPECT_TRUE(RunToStageEnd());
    EXPECT_EQ(g.scene, kSceneStory);
    EXPECT_EQ(g.story_part, c.story_part);
    EXPECT_EQ(g.clear_flags[8], 1);
    EXPECT_EQ(g.clear_flags[19], c.sad_flag);
    EXPECT_EQ(g.stage_no, 9);
    Game venus{};
    PrepareStageGrid(venus, 9, 0);
    EXPECT_EQ(std::memcmp(g.play.cells, venus.play.cells, sizeof venus.play.cells), 0)
        << "venus is ready for the story to hand back";
    EXPECT_EQ(g.ranking[0].score, c.ranking_read ? 77777 : 1);
    EXPECT_EQ(g.fade_a, c.ranking_read ? 0 : 50);
    EXPECT_EQ(g.rank.new_entry_pending, c.ranking_read ? 0 : 1);
    EXPECT_EQ(CountLoads(kBadEndTunePath), c.tune_loads);
    if (c.ranking_read) {
      EXPECT_EQ(CountSound(SoundOp::Level, g.assets.bad_end_bgm), 1);
    }
  }
}

TEST_F(StageEnd, TheEarthsMoonComesBeforeTheSadEnding) {
  g.story_part = 1;
  Reach(8);
  g.retry_count = 35;
  g.play.earth_hits = 301;
  ClearGrid();
  EXPECT_FALSE(RunToStageEnd());
  EXPECT_EQ(g.stage_no, 28);
  EXPECT_EQ(g.scene, kScenePlay);
  ClearGrid();
  EXPECT_TRUE(RunToStageEnd());
  EXPECT_EQ(g.scene, kSceneStory);
  EXPECT_EQ(g.story_part, 1);
  EXPECT_EQ(g.stage_no, 9);
  EXPECT_EQ(g.clear_flags[18], 1);
  EXPECT_EQ(g.clear_flags[19], 1);
}

TEST_F(StageEnd, TheSunEndsInTheClosingStoryWithItsFlagsByRetries) {
  struct Case {
    int retries;
    int sun_flag;
  };
  for (const Case& c : {Case{29, 1}, Case{30, 0}}) {
    SCOPED_TRACE(c.retries);
    g.story_part = 3;  // as the interlude leaves it
    g.clear_flags[0] = 0;
    WriteOtherRankingFile();
    g.ranking[0].score = 1;
    Reach(11);
    g.retry_count = c.retries;
    ClearGrid();
    EXPECT_TRUE(RunToStageEnd());
    EXPECT_EQ(g.scene, kSceneStory);
    EXPECT_EQ(g.story_part, 3);
    EXPECT_EQ(g.stage_no, 12);
    EXPECT_EQ(g.clear_flags[11], 1);
    EXPECT_EQ(g.clear_flags[0], c.sun_flag);
    EXPECT_EQ(g.ranking[0].score, 77777);
    EXPECT_NE(g.assets.sun_end_bgm, 0);
  }
}

TEST_F(StageEnd, AReplayEndsOnTheTitleFadeWithAWaitWhateverItsStage) {
  struct Case {
    int stage;
    int stage_after;
    int flag;
  };
  // Pluto meets its keyword (no retry) but a replay never chains to its moon;
  // venus is followed by the title, not the interlude.
  const Case cases[] = {{1, 1, 1}, {9, 9, 9}, {21, 1, 12}, {28, 8, 18}, {11, 11, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    StartMemoryStage(g, c.stage);
    g.memory_mode = 1;
    g.scene = kScenePlay;
    g.fade_a = 200;
    g.fade_b = 100;
    g.clear_flags[c.flag] = 0;
    ClearGrid();
    EXPECT_TRUE(RunToStageEnd());
    EXPECT_EQ(g.scene, kSceneTitleFade);
    EXPECT_EQ(g.fade_a, 0);
    EXPECT_EQ(g.fade_b, 0);
    EXPECT_EQ(g.memory_mode, 0);
    EXPECT_EQ(g.stage_no, c.stage_after);
    EXPECT_EQ(g.clear_flags[c.flag], 1);
    for (int planet = 1; planet <= 11; ++planet) EXPECT_EQ(g.keyword_won[planet], 0);
  }
}

TEST_F(StageEnd, AGameAfterAReplayChainsAgain) {
  StartMemoryStage(g, 2);
  g.memory_mode = 1;
  g.scene = kScenePlay;
  ClearGrid();
  RunToStageEnd();
  ASSERT_EQ(g.scene, kSceneTitleFade);
  StartNewGame(g);
  g.scene = kScenePlay;
  ClearGrid();
  RunToStageEnd();
  EXPECT_EQ(g.stage_no, 21);
}

// ---- End to end through the headless runner --------------------------------------

// From the title into the memory list, a replay of the earth's moon (its flag
// set in the clear-flags file), the ball launched and the paddle held against
// the left wall until the ball is lost: the moon ends in failure and the game
// waits for a key, which the held LEFT never gives.
constexpr const char* kLostMoonScript = R"(idle 255
keys DOWN
idle 1
keys DOWN
idle 1
keys DOWN
idle 1
keys RETURN
idle 1
keys UP
idle 1
keys RETURN
state replay.json
idle 1
keys SPACE
keys LEFT x900
state waiting.json
)";

void WriteMoonClearedFlags(const ScratchDir& dir) {
  std::vector<unsigned char> bytes(kClearFlagCount * 4, 0);
  bytes[18 * 4] = 1;  // stage 28
  WriteFileBytes(dir.path() + "/クリア.dat", bytes);
}

TEST(StageEndRunner, AScriptThatEndsWhileTheGameWaitsForAKeyExitsCleanly) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  WriteMoonClearedFlags(dir);
  const RunnerResult result = RunHeadless(dir.path(), kLostMoonScript);
  EXPECT_EQ(result.exit_code, 0) << result.errors;

  const std::string replay = ReadText(dir.path() + "/replay.json");
  ASSERT_EQ(JsonInt(replay, "scene"), kScenePlay);
  ASSERT_EQ(JsonInt(replay, "stage_no"), 28);
  ASSERT_EQ(JsonInt(replay, "memory_mode"), 1);

  // Written while the wait consumed the script: the moon has handed back to
  // the earth, its flag is set, the failure is still showing.
  const std::string waiting = ReadText(dir.path() + "/waiting.json");
  EXPECT_EQ(JsonInt(waiting, "scene"), kScenePlay);
  EXPECT_EQ(JsonInt(waiting, "end_counter"), -20);
  EXPECT_EQ(JsonInt(waiting, "stage_result"), 3);
  EXPECT_EQ(JsonInt(waiting, "stage_no"), 8);
  EXPECT_EQ(JsonInt(waiting, "memory_mode"), 1);
  EXPECT_EQ(JsonInt(waiting, "score"), 0) << "a failure earns nothing at inertia 8";
}

TEST(StageEndRunner, AKeyAfterTheWaitEndsTheReplayOnTheTitleFade) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  WriteMoonClearedFlags(dir);
  const std::string script =
      std::string(kLostMoonScript) + "idle 1\nkeys RETURN\nstate title.json\n";
  ASSERT_EQ(RunHeadless(dir.path(), script).exit_code, 0);
  const std::string title = ReadText(dir.path() + "/title.json");
  EXPECT_EQ(JsonInt(title, "scene"), kSceneTitleFade);
  EXPECT_EQ(JsonInt(title, "fade_a"), 0);
  EXPECT_EQ(JsonInt(title, "fade_b"), 0);
  EXPECT_EQ(JsonInt(title, "memory_mode"), 0);
  EXPECT_EQ(JsonInt(title, "stage_result"), 0);
  EXPECT_EQ(JsonInt(title, "end_counter"), 0);
  EXPECT_EQ(JsonInt(title, "stage_no"), 8);
}

}  // namespace
