// The 9 x 8 grid of cells and where each cell lies on the screen.
#pragma once

#include "game/core/game.h"

constexpr int kGridColumns = 8;
constexpr int kGridRows = 9;
constexpr int kCellWidth = 40;
constexpr int kCellHeight = 22;
constexpr int kGridLeft = 160;
constexpr int kGridTop = 30;

// True when v lies strictly inside the span that starts at `low` and is
// `size` long: a ball edge exactly on a cell's border does not touch it.
inline bool InsideOpen(int v, int low, int size) {
  return low < v && v < low + size;
}

// Fills cell_x and cell_y: cell i at (160 + 40 * column, 30 + 22 * row).
void BuildGridTables(Game& g);
