/*
 * Precomputes each cell's top-left corner; cell 9 lands at (200, 52).
 */
#include "game/play/grid.h"

void BuildGridTables(Game& g) {
  for (int i = 0; i < kCellCount; ++i) {
    g.play.cell_x[i] = kGridLeft + kCellWidth * (i % kGridColumns);
    g.play.cell_y[i] = kGridTop + kCellHeight * (i / kGridColumns);
  }
}
