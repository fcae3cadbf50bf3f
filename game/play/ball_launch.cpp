// The launch from the paddle: a random upward angle, worked in single
// precision, and the stage's tune if it is not playing yet.
#include <cmath>

#include "game/core/music.h"
#include "game/play/paddle_ball.h"
#include "game/play/stages.h"
#include "kit/kit.h"

namespace {

// Degrees to radians as the single-precision pi / 180.
constexpr float kRadiansPerDegree = 0.01745329238474369f;

// Whole degrees 180-360 (upwards on screen, where y grows downwards). Near
// the vertical (265-285) and near the horizontal (195 and below, 345 and
// above) a new angle is drawn, so the ball always leaves at 16 degrees or
// more above the horizontal and never straight up.
float DrawLaunchAngle() {
  for (;;) {
    const float angle = static_cast<float>(RandomUpTo(180) + 180);
    if (angle >= 265 && angle <= 285) continue;
    if (angle <= 195 || angle >= 345) continue;
    return angle;
  }
}

// The tune the launch starts: every planet's, and the moon's; the other bonus
// stages start theirs with the stage, but not when replayed from the memory list.
int TuneToStartAtLaunch(const Game& g) {
  if (g.stage_no >= 1 && g.stage_no <= 11) return g.assets.stage_bgm[g.stage_no - 1];
  if (g.stage_no == kMoonStage || (g.stage_no > 20 && g.memory_mode == 1)) return StageTune(g);
  return 0;
}

}  // namespace

void LaunchBall(Game& g) {
  Play& p = g.play;
  const float radians = DrawLaunchAngle() * kRadiansPerDegree;
  const float cos_a = static_cast<float>(std::cos(static_cast<double>(radians)));
  const float sin_a = static_cast<float>(std::sin(static_cast<double>(radians)));
  p.ball_vx = static_cast<double>(cos_a * p.ball_speed);
  p.ball_vy = static_cast<double>(sin_a * p.ball_speed);
  SwitchMusic(g, 0, TuneToStartAtLaunch(g));
  p.ball_state = 2;
}
