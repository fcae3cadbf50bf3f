#include "game/play/stage_rules.h"

namespace {

constexpr int kTimedBonusBlock = 101;
constexpr int kSunFlipFrames = 240;
constexpr int kHighestSunValue = 3;  // values beyond this in size are held at 4

}  // namespace

void PlaceTimedBonusBlock(Game& g, int time_s) {
  Play& p = g.play;
  if (p.bonus_block_placed != 0 || time_s * 60 != p.bonus_block_time) return;
  if (p.bonus_block_cell < 0 || p.bonus_block_cell >= kCellCount) return;
  // Only into an empty cell: a cell that stays occupied through the due second
  // means no bonus block on this stage.
  int32_t& cell = p.cells[p.bonus_block_cell];
  if (cell != 0) return;
  cell = kTimedBonusBlock;
  p.bonus_block_placed = 1;
}

void FlipSunCells(Game& g) {
  Play& p = g.play;
  p.sun_flip_frames += 1;
  if (p.sun_flip_frames != kSunFlipFrames) return;
  // Breakable and unbreakable blocks swap, keeping their hit points; a bonus
  // block, or a block worn down past 3 by hits, comes out as 4 in size.
  for (int32_t& cell : p.cells) {
    cell = -cell;
    if (cell < -kHighestSunValue) cell = -(kHighestSunValue + 1);
    if (cell > kHighestSunValue) cell = kHighestSunValue + 1;
  }
  p.sun_flip_frames = 0;
}
