#include "game/play/collision.h"

#include "game/core/music.h"
#include "game/play/field.h"
#include "game/play/grid.h"
#include "game/play/stages.h"

namespace {

constexpr int kJustHitBonusBlock = 100;
constexpr int kTimedBonusBlock = 101;
constexpr int kCountingCellTouched = 149;
constexpr int kCountingCell = 150;
// A hit that takes an unbreakable block this low loses the ball.
constexpr int kBallLosingValue = -100;

bool PointInCell(const Game& g, int i, int x, int y) {
  return InsideOpen(x, g.play.cell_x[i], kCellWidth) &&
         InsideOpen(y, g.play.cell_y[i], kCellHeight);
}

bool TimedBonusBlockExpired(const Play& p) {
  return (p.play_frames / 60) * 60 >= p.bonus_block_time + 300;
}

int BonusBlockPoints(int stage) {
  switch (stage) {
    case 1:
    case 3:
    case 5:
    case 8:
    case 10:
      return 1988;
    case 2:
    case 4:
    case 6:
    case 7:
    case 9:
    case 11:
      return 1987;
    default:
      return 2012;
  }
}

// Points for a hit that left `value` in the cell. A player without a retry
// gets a little more; the hit that empties a cell pays ten times the speed.
int HitPoints(const Game& g, int value) {
  const double speed = g.play.ball_speed;
  const bool no_retry = g.retry_count == 0;
  if (value == kJustHitBonusBlock) return BonusBlockPoints(g.stage_no);
  if (value == 0) return static_cast<int>(speed * 10.0) + (no_retry ? 20 : 0);
  if (value > 0) return static_cast<int>(speed + 0.5) + (no_retry ? 5 : 0);
  return 0;
}

int HitSound(const Game& g, int value) {
  const Assets& a = g.assets;
  const bool counting_stage = g.stage_no == kMoons2Stage;
  if (value == 0) return counting_stage ? a.se_count[2] : a.se_gan;
  if (value == kJustHitBonusBlock) return a.se_samp01;
  if (counting_stage && value == 2) return a.se_count[0];
  if (counting_stage && value == 1) return a.se_count[1];
  return a.se_pin;
}

}  // namespace

bool BallHitsCell(const Game& g, int i) {
  const Play& p = g.play;
  const int left = p.ball_x, right = p.ball_x + kBallSize;
  const int top = p.ball_y, bottom = p.ball_y + kBallSize;
  return PointInCell(g, i, left, top) || PointInCell(g, i, right, top) ||
         PointInCell(g, i, left, bottom) || PointInCell(g, i, right, bottom);
}

void CollideBlocks(Game& g) {
  Play& p = g.play;
  for (int i = 0; i < kCellCount; ++i) {
    int32_t& cell = p.cells[i];
    if (cell == 0) continue;
    // A bonus block scores once: the frame after its hit it is gone.
    if (cell == kJustHitBonusBlock) {
      cell = 0;
      continue;
    }
    if (cell == kTimedBonusBlock && TimedBonusBlockExpired(p)) {
      cell = 0;
      continue;
    }
    // The earth's counting cell: a touch is counted in the frame after it.
    if (cell == kCountingCellTouched) {
      p.earth_hits += 1;
      cell = kCountingCell;
    }
    if (!BallHitsCell(g, i)) continue;
    if (cell == kCountingCell) {
      cell = kCountingCellTouched;
      continue;
    }

    cell -= g.stage_no == kMoons1Stage ? 10 : 1;
    const int value = cell;
    g.score += HitPoints(g, value);
    if (value == kJustHitBonusBlock && g.stage_no == kSaturnStage) p.bonus_block_hit = 1;
    if (value == kBallLosingValue) {
      // Out of the field without a sound; the bottom test then finds it lost.
      p.ball_x = 320;
      p.ball_y = 1000;
      cell = -1;
      return;
    }
    PlayEffect(HitSound(g, value));
    // On moons4 the ball passes through what it breaks.
    if (g.stage_no != kMoons4Stage) ReflectOffCell(g, i);
  }
}
