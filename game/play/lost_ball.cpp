#include "game/play/lost_ball.h"

#include "game/core/asset_catalogue.h"
#include "game/core/music.h"
#include "game/core/settings.h"
#include "game/data/data_files.h"
#include "game/play/field.h"

namespace {

constexpr int kLastStageBeforeVenus = 8;
constexpr int kRetriesPerPicture = 6;

// By retry count / 6: a new picture every six retries, wider from the 42nd and
// widest from the 60th, always centred on the field.
constexpr RetryPaddle kRetryPaddles[] = {
    {1, 50, 429, 295}, {2, 50, 429, 295},  {3, 50, 429, 295},  {4, 50, 429, 295},
    {5, 50, 429, 295}, {6, 50, 429, 295},  {7, 50, 429, 295},  {8, 68, 411, 286},
    {9, 68, 411, 286}, {10, 68, 411, 286}, {11, 86, 393, 277},
};
constexpr int kRetryPaddleCount = sizeof kRetryPaddles / sizeof kRetryPaddles[0];

}  // namespace

RetryPaddle PaddleForRetries(int retry_count) {
  int row = retry_count / kRetriesPerPicture;
  if (row < 0) row = 0;
  if (row >= kRetryPaddleCount) row = kRetryPaddleCount - 1;
  return kRetryPaddles[row];
}

void RetryAfterLostBall(Game& g) {
  Play& p = g.play;
  g.retry_count += 1;
  if (g.stage_no >= 1 && g.stage_no <= kLastStageBeforeVenus) {
    const RetryPaddle paddle = PaddleForRetries(g.retry_count);
    LoadPaddlePicture(g, paddle.picture);
    p.paddle_w = paddle.width;
    p.paddle_x_max = paddle.x_max;
    p.paddle_x = paddle.x;
  } else {
    // Venus is reached with fewer than 30 retries, so the paddle there keeps
    // the picture and width it came with.
    p.paddle_x_max = kFieldRight - p.paddle_w;
    p.paddle_x = kFieldMiddleX - p.paddle_w / 2;
  }
  p.ball_x = kBallStartX;
  p.ball_y = kBallStartY;
  p.paddle_y = kPaddleY;
  p.ball_speed = static_cast<float>(SpeedSetting(g));
  p.ball_state = 0;
  p.end_counter = 0;
}

void QuitAfterLostBall(Game& g) {
  SwitchMusic(g, StageTune(g), 0);
  g.fade_a = 0;
  g.fade_b = 0;
  g.rank.new_entry_pending = 0;
  LoadRankingFile(g);
  if (g.memory_mode == 1) {
    g.memory_mode = 0;
    g.scene = kSceneMemoryList;
  } else {
    g.scene = kSceneRankingFade;
  }
}
