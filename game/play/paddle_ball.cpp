#include "game/play/paddle_ball.h"

#include <cmath>

#include "game/core/music.h"
#include "game/play/field.h"
#include "game/play/layouts.h"
#include "game/play/stages.h"
#include "kit/kit.h"

namespace {

constexpr int kFieldLeft = 161;  // the smallest x of the ball and of the paddle
constexpr int kFieldBottom = 480;
constexpr int kPaddleTop = 420;
constexpr int kPaddleHeight = 20;
constexpr int kPaddleTopZone = 10;  // a ball whose top is above this far down lands on top
constexpr int kRestingBallY = 407;
constexpr int kRestingBallMinX = 180;
constexpr int kRestingBallMaxX = 448;
// The single-precision 0.1 that every top-wall bounce adds, used in double arithmetic.
constexpr double kTopWallSpeedUp = static_cast<double>(0.1f);
// A ball slower than one pixel a frame up or down goes up at this speed.
constexpr double kLevelEscapeSpeed = -1.5;

int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

int32_t RoundHalfAway(double v) {
  if (v > 0) return static_cast<int32_t>(std::trunc(v + 0.5));
  if (v < 0) return static_cast<int32_t>(std::trunc(v - 0.5));
  return 0;
}

namespace {

// The change of the paddle's velocity in this frame. The keys are read in a
// fixed order: RIGHT wins over LEFT, DOWN (before LEFT) and UP (after it) let
// the paddle glide, and with no key it slows by one towards rest.
int PaddleVelocityStep(const Game& g) {
  if (KeyHeld(g, kKeyRight)) return 1;
  if (KeyHeld(g, kKeyDown)) return 0;
  if (KeyHeld(g, kKeyLeft)) return -1;
  if (KeyHeld(g, kKeyUp)) return 0;
  const int v = g.play.paddle_v;
  return v > 0 ? -1 : (v < 0 ? 1 : 0);
}

}  // namespace

void MovePaddle(Game& g) {
  Play& p = g.play;
  p.paddle_v += PaddleVelocityStep(g);
  p.paddle_v = Clamp(p.paddle_v, -p.paddle_v_max, p.paddle_v_max);
  // The velocity survives the wall: a paddle pushed against it must be brought
  // back through 0 before it leaves.
  p.paddle_x = p.paddle_x + p.paddle_v;
  if (p.paddle_x < kFieldLeft) p.paddle_x = kFieldLeft;
  if (p.paddle_x > p.paddle_x_max) p.paddle_x = p.paddle_x_max;
  p.paddle_y = kPaddleTop;
}

void KeepBallOnPaddle(Game& g) {
  Play& p = g.play;
  // Not re-centred: a caught ball stays where it touched, and its limits are
  // not the paddle's, so near a wall it slides off the paddle's middle.
  p.ball_x = Clamp(p.ball_x + p.paddle_v, kRestingBallMinX, kRestingBallMaxX);
  p.ball_y = kRestingBallY;
}

void MoveBall(Game& g) {
  Play& p = g.play;
  p.ball_x += RoundHalfAway(p.ball_vx);
  p.ball_y += RoundHalfAway(p.ball_vy);
  if (std::trunc(p.ball_vy) == 0) p.ball_vy = kLevelEscapeSpeed;
}

bool TestWalls(Game& g) {
  Play& p = g.play;
  const bool left = p.ball_x < kFieldLeft;
  const bool right = p.ball_x + kBallSize > kFieldRight;
  const bool top = p.ball_y < 0;
  if (!left && !right && !top) return false;
  PlayEffect(g.assets.se_pon);
  // One wall a frame, the sides first: a ball in a top corner is sped up only
  // in a later frame, if it is still above the field then.
  if (left) {
    p.ball_vx = -p.ball_vx;
    p.ball_x = kFieldLeft;
  } else if (right) {
    p.ball_vx = -p.ball_vx;
    p.ball_x = kFieldRight - kBallSize;
  } else {
    p.ball_speed = static_cast<float>(static_cast<double>(p.ball_speed) + kTopWallSpeedUp);
    if (p.ball_vx > 0) p.ball_vx += kTopWallSpeedUp;
    if (p.ball_vx < 0) p.ball_vx -= kTopWallSpeedUp;
    p.ball_vy = kTopWallSpeedUp - p.ball_vy;
    p.ball_y = 1;
  }
  return true;
}

namespace {

// The ball came down on the paddle's top: it goes back up, and the paddle's
// outer halves send it outwards, their outer quarters flat as well.
void BounceOffPaddleTop(Game& g) {
  Play& p = g.play;
  PlayEffect(g.assets.se_pon);
  p.ball_vy = -p.ball_vy;
  p.ball_y = p.paddle_y - kBallSize - 1;
  const int half = p.paddle_w / 2;
  const int quarter = p.paddle_w / 4;
  // In an outer quarter a steep ball swaps its speeds and leaves flat,
  // outwards with the size of its vertical speed.
  const bool steep = p.ball_vx * p.ball_vx <= p.ball_vy * p.ball_vy;
  if (p.paddle_x + half < p.ball_x) {
    p.ball_vx = std::fabs(p.ball_vx);
    if (p.paddle_x + half + quarter < p.ball_x + kBallMiddle && steep) {
      const double vx = p.ball_vx;
      p.ball_vx = -p.ball_vy;
      p.ball_vy = -vx;
    }
  } else if (p.paddle_x + half > p.ball_x + kBallSize) {
    p.ball_vx = -std::fabs(p.ball_vx);
    if (p.paddle_x + quarter > p.ball_x + kBallMiddle && steep) {
      const double vx = p.ball_vx;
      p.ball_vx = p.ball_vy;
      p.ball_vy = vx;
    }
  }
}

// A ball that meets the paddle's side goes back the way it came, if it was
// moving towards the paddle's middle.
void BounceOffPaddleSide(Game& g) {
  Play& p = g.play;
  const int middle = p.paddle_x + p.paddle_w / 2;
  if (p.ball_x + kBallMiddle > middle && p.ball_vx < 0) {
    p.ball_vx = -p.ball_vx;
    p.ball_x = p.paddle_x + p.paddle_w + 1;
  } else if (p.ball_x + kBallMiddle < middle && p.ball_vx > 0) {
    p.ball_vx = -p.ball_vx;
    p.ball_x = p.paddle_x - kBallSize - 1;
  }
}

}  // namespace

bool TestPaddle(Game& g) {
  Play& p = g.play;
  const bool overlaps = p.paddle_x < p.ball_x + kBallSize && p.ball_x < p.paddle_x + p.paddle_w &&
                        p.paddle_y < p.ball_y + kBallSize && p.ball_y < p.paddle_y + kPaddleHeight;
  if (!overlaps) return false;
  const int ball_middle = p.ball_x + kBallMiddle;
  if (KeyHeld(g, kKeyDown)) {
    // Caught silently, from any side; it rests where it touched.
    p.ball_state = 0;
    if (g.stage_no == kMarsStage) p.catch_count += 1;
  } else if (p.paddle_x < ball_middle && ball_middle < p.paddle_x + p.paddle_w &&
             p.ball_y < p.paddle_y + kPaddleTopZone) {
    BounceOffPaddleTop(g);
  } else {
    BounceOffPaddleSide(g);
  }
  return true;
}

void TestBottom(Game& g) {
  Play& p = g.play;
  if (p.ball_y + kBallSize <= kFieldBottom) return;
  // On a bonus stage a lost ball ends the stage; on a planet it waits for a
  // retry, unless the grid is already cleared and the stage ends anyway.
  if (g.stage_no > 20) {
    p.end_counter -= 1;
  } else if (!GridCleared(g)) {
    p.end_counter += 1;
  }
}
