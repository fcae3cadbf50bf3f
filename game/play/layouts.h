// The starting grid of every stage: the fixed layouts, the asteroid belt's
// choice by retries, stage 27's random moons, and the test that ends a stage.
#pragma once

#include "game/core/game.h"

// One stage's starting grid, in the order of `cells`.
struct StageLayout {
  int32_t cells[kCellCount];
};

// The fixed layout of a stage: 1-5, 7-11, 21-25 and 28. Null for the asteroid
// belt (chosen by retries), stage 27 (built at random) and any other number.
const StageLayout* StageLayoutFor(int stage);
// The asteroid belt's layout for a retry count of 0-1 or 6 and more; null for
// 2-5, where the belt is filled at random instead.
const StageLayout* AsteroidLayoutFor(int retry_count);

void CopyLayout(const StageLayout& source, int32_t (&destination)[kCellCount]);

// Stage 27: every cell 1, with one or two cells of 3 drawn at random (two
// draws, which may hit the same cell).
void BuildMoonGrid(int32_t (&grid)[kCellCount]);

// Fills `cells` for a stage start. Only the asteroid belt reads the retry count.
void PrepareStageGrid(Game& g, int stage, int retry_count);

// Whether a cell holds nothing that must be broken: empty, unbreakable, the
// timed bonus block or the earth's counting cells.
constexpr bool CountsAsEmpty(int32_t value) {
  return value < 1 || value > 99;
}
// Every cell counts as empty: the stage is won.
bool GridCleared(const Game& g);
