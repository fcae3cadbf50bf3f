#include "game/play/stage_start.h"

#include "game/core/asset_catalogue.h"
#include "game/core/music.h"
#include "game/core/settings.h"
#include "game/play/field.h"
#include "game/play/layouts.h"
#include "game/play/population.h"
#include "game/play/stages.h"
#include "kit/kit.h"

namespace {

// The ball's middle over the paddle's middle at x 320 (the paddle widths are even).
constexpr int kFirstPaddlePicture = 1;
constexpr int kFirstPaddleWidth = 50;

constexpr int kFirstStageWithStaticCard = 7;

void PlaceBallOnPaddle(Game& g) {
  Play& p = g.play;
  p.ball_speed = static_cast<float>(SpeedSetting(g));
  p.ball_x = kBallStartX;
  p.ball_y = kBallStartY;
  p.ball_state = 0;
}

// Everything a game in progress has gathered goes back to its start.
void ResetGameProgress(Game& g) {
  Play& p = g.play;
  p.play_frames = 0;
  p.end_counter = 0;
  g.score = 0;
  g.retry_count = 0;
  g.bgm_playing = 0;
  p.bonus_block_placed = 0;
  g.story_part = 0;
  for (int planet = 1; planet <= 11; ++planet) g.keyword_won[planet] = 0;
  p.catch_count = 0;
  p.earth_hits = 0;
  p.bonus_block_hit = 0;
  p.moons6_count = 0;
  p.moon_waves = 0;
  for (int32_t& flag : p.moon_order) flag = 0;
  p.moon_order_error = 0;
}

void GiveFirstPaddle(Game& g) {
  Play& p = g.play;
  LoadPaddlePicture(g, kFirstPaddlePicture);
  p.paddle_w = kFirstPaddleWidth;
  p.paddle_x_max = kFieldRight - p.paddle_w;
  p.paddle_x = kFieldMiddleX - p.paddle_w / 2;
  p.paddle_y = kPaddleY;
  p.paddle_v_max = InertiaSetting(g);
}

// The timed bonus block falls due at a whole second from 5 to 181 of play, in
// any cell; bonus stages have none, but the cell is drawn all the same so that
// the random sequence does not depend on the stage.
void DrawTimedBonusBlock(Game& g, bool has_bonus_block) {
  g.play.bonus_block_time = has_bonus_block ? (RandomUpTo(176) + 5) * 60 : -1;
  g.play.bonus_block_cell = RandomUpTo(kCellCount - 1);
}

// A fresh game on `stage`: the steps shared by a new game and a replay.
void StartFreshStage(Game& g, int stage) {
  Play& p = g.play;
  g.stage_no = stage;
  PlaceBallOnPaddle(g);
  ResetGameProgress(g);
  p.sun_zoom = stage == kSunStage ? 1.0 : 0.0;
  p.pop_high = kStartPopHigh;
  p.pop_low = kStartPopLow;
  GiveFirstPaddle(g);
  PrepareStageGrid(g, stage, 0);
  DrawTimedBonusBlock(g, !IsBonusStage(stage));
  PrepareStageMusic(g);
}

}  // namespace

void StartNewGame(Game& g) {
  // A new game is never a replay, even when it starts in the frame a replay ended.
  g.memory_mode = 0;
  StartFreshStage(g, kPlutoStage);
}

void StartMemoryStage(Game& g, int stage) {
  StartFreshStage(g, stage);
  // From mars on the stage card shows its picture at once, without the approach.
  if (stage >= kFirstStageWithStaticCard) g.play.approach_frame = 0;
  if (IsBonusStage(stage)) {
    g.play.use_backdrop6 = 1;
    g.play.bonus_label_on = 1;
  }
}

void StartNextStage(Game& g) {
  Play& p = g.play;
  const int s = g.stage_no;
  PlaceBallOnPaddle(g);
  // A paddle widened by retries keeps its picture and width.
  p.paddle_x = kFieldMiddleX - p.paddle_w / 2;
  p.paddle_y = kPaddleY;
  p.approach_frame = 1;
  PrepareStageGrid(g, s, g.retry_count);
  p.play_frames = 0;
  p.end_counter = 0;
  g.bgm_playing = 0;
  p.bonus_block_placed = 0;
  DrawTimedBonusBlock(g, !IsBonusStage(s));
  PrepareStageMusic(g);
  if (s == kEarthStage) AdvancePopulation(g, static_cast<int64_t>(SecondsSinceReferenceDate()));
  if (IsBonusStage(s)) {
    p.use_backdrop6 = 1;
    p.bonus_label_on = 1;
    // A bonus stage reached from its planet plays at once; the moon's tune
    // waits for the launch like a planet's.
    if (s >= kMoons1Stage && s < kMoonStage) SwitchMusic(g, 0, StageTune(g));
  }
}
