// The earth's moon (stage 28): one circle in the middle of the field whose size
// cell 0 holds. Every contact shrinks it by one; the tenth empties the grid.
#include <cmath>

#include "game/core/music.h"
#include "game/play/collision.h"

namespace {

constexpr double kMoonCentreX = 320;
constexpr double kMoonCentreY = 190;
constexpr double kMoonRadiusPerSize = 10;
constexpr double kBallRadius = 6.5;

}  // namespace

void BounceOffMoon(Game& g) {
  Play& p = g.play;
  p.moon_x = kMoonCentreX;
  p.moon_y = kMoonCentreY;
  const double reach = kMoonRadiusPerSize * p.cells[0] + kBallRadius;
  const double bx = p.ball_x + kBallRadius;
  const double by = p.ball_y + kBallRadius;
  const double dx = bx - kMoonCentreX;
  const double dy = by - kMoonCentreY;
  if (dx * dx + dy * dy >= reach * reach) return;

  for (int32_t& cell : p.cells) {
    if (cell > 0)
      cell -= 1;
    else if (cell < 0)
      cell = 0;
  }
  PlayEffect(g.assets.se_pin);

  // The ball's centre lies on half pixels, so it is never exactly at the
  // moon's centre and the distance is never 0.
  const double d = std::sqrt(dx * dx + dy * dy);
  const double nx = dx / d;
  const double ny = dy / d;
  // This frame the moon is drawn pushed away from the ball by half the overlap.
  const double overlap = reach - d;
  p.moon_x = kMoonCentreX - nx * overlap / 2;
  p.moon_y = kMoonCentreY - ny * overlap / 2;
  // Mirrored at the surface: the speed along the line of centres reverses.
  const double along = p.ball_vx * nx + p.ball_vy * ny;
  p.ball_vx -= 2 * along * nx;
  p.ball_vy -= 2 * along * ny;
}
