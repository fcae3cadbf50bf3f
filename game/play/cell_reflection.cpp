// The turn of the ball off one cell it hit: by a face where the ball's middle
// row or column meets it, else by a corner, and never more than the frame's
// limits allow, so a ball that touches several cells at once is not turned
// back and forth.
#include "game/play/collision.h"
#include "game/play/field.h"
#include "game/play/grid.h"

namespace {

// Setting the frame's hit count to this stops every further turn in the frame.
constexpr int kNoMoreTurns = 3;
// Beyond the side walls: a neighbour that is neither open (0) nor a 1.
constexpr int32_t kWallNeighbour = -1;

// A neighbour as the corner rules read it: the open field above and below the
// grid counts as empty, the side walls as something solid.
int32_t Above(const Play& p, int i) {
  return i / kGridColumns > 0 ? p.cells[i - kGridColumns] : 0;
}
int32_t Below(const Play& p, int i) {
  return i / kGridColumns < kGridRows - 1 ? p.cells[i + kGridColumns] : 0;
}
int32_t LeftOf(const Play& p, int i) {
  return i % kGridColumns > 0 ? p.cells[i - 1] : kWallNeighbour;
}
int32_t RightOf(const Play& p, int i) {
  return i % kGridColumns < kGridColumns - 1 ? p.cells[i + 1] : kWallNeighbour;
}

// A face of the cell: its counter, and the turn it makes, reversing one
// component of the velocity and putting the ball just outside that face.
struct Face {
  int32_t* counter;
  double* velocity;
  int32_t* position;
  int32_t outside;
};

// The first face whose test holds, whichever way the ball travels; a face with
// no counter when none does.
Face FaceMet(Play& p, int cx, int cy) {
  const int x = p.ball_x, y = p.ball_y;
  const bool middle_column_in = InsideOpen(x + kBallMiddle, cx, kCellWidth);
  const bool middle_row_in = InsideOpen(y + kBallMiddle, cy, kCellHeight);
  if (middle_column_in && InsideOpen(y + kBallSize, cy, kCellHeight)) {
    return {&p.top_face_hits, &p.ball_vy, &p.ball_y, cy - kBallSize - 1};
  }
  if (middle_column_in && InsideOpen(y, cy, kCellHeight)) {
    return {&p.bottom_face_hits, &p.ball_vy, &p.ball_y, cy + kCellHeight + 1};
  }
  if (middle_row_in && InsideOpen(x + kBallSize, cx, kCellWidth)) {
    return {&p.left_face_hits, &p.ball_vx, &p.ball_x, cx - kBallSize - 1};
  }
  if (middle_row_in && InsideOpen(x, cx, kCellWidth)) {
    return {&p.right_face_hits, &p.ball_vx, &p.ball_x, cx + kCellWidth + 1};
  }
  return {nullptr, nullptr, nullptr, 0};
}

// Turns by the face the ball's middle meets; false when it meets none.
bool TurnByFace(Play& p, int cx, int cy) {
  const Face face = FaceMet(p, cx, cy);
  if (face.counter == nullptr) return false;
  *face.counter += 1;
  // Each face turns the ball once a frame, and only the first two cells hit do.
  if (p.hits_this_frame <= 2 && *face.counter == 1) {
    *face.velocity = -*face.velocity;
    *face.position = face.outside;
  }
  return true;
}

// One corner of the cell: which of the ball's points lies inside it, the two
// turns it can make, and the neighbours that decide a head-on hit.
struct Corner {
  bool ball_right_in, ball_bottom_in;  // the ball's point: right or left, bottom or top
  int x_sign, y_sign;                  // the direction of a head-on hit
};

// Bottom-right point first, top-left last.
constexpr Corner kCorners[] = {
    {true, true, +1, +1},
    {false, true, -1, +1},
    {true, false, +1, -1},
    {false, false, -1, -1},
};

int Sign(double v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

void TurnByCorner(Play& p, int i, int cx, int cy) {
  const int x = p.ball_x, y = p.ball_y;
  for (const Corner& c : kCorners) {
    const int px = c.ball_right_in ? x + kBallSize : x;
    const int py = c.ball_bottom_in ? y + kBallSize : y;
    if (!InsideOpen(px, cx, kCellWidth) || !InsideOpen(py, cy, kCellHeight)) continue;
    if (p.hits_this_frame > 1) return;
    // The turns send the ball back out past the cell's border on the side its
    // point came in by.
    const int32_t turned_x = c.ball_right_in ? cx - kBallSize - 1 : cx + kCellWidth + 1;
    const int32_t turned_y = c.ball_bottom_in ? cy - kBallSize - 1 : cy + kCellHeight + 1;
    const int sx = Sign(p.ball_vx), sy = Sign(p.ball_vy);
    if (sx == c.x_sign && sy == -c.y_sign) {
      // Glancing along the cell's side: only the sideways speed turns.
      p.ball_vx = -p.ball_vx;
      p.ball_x = turned_x;
      p.hits_this_frame = kNoMoreTurns;
    } else if (sx == -c.x_sign && sy == c.y_sign) {
      // Glancing along its top or bottom: only the vertical speed turns.
      p.ball_vy = -p.ball_vy;
      p.ball_y = turned_y;
      p.hits_this_frame = kNoMoreTurns;
    } else if (sx == c.x_sign && sy == c.y_sign) {
      // Head-on into the corner: turn back towards whichever side is open.
      const int32_t side = c.ball_right_in ? LeftOf(p, i) : RightOf(p, i);
      const int32_t vertical = c.ball_bottom_in ? Above(p, i) : Below(p, i);
      if (side == 0) {
        p.ball_vx = -p.ball_vx;
        p.ball_x = turned_x;
      }
      if (vertical == 0) {
        p.ball_vy = -p.ball_vy;
        p.ball_y = turned_y;
      }
      // Walled in by two single-hit blocks, it may still be turned by a later cell.
      if (side == 1 && vertical == 1) {
        p.hits_this_frame -= 3;
      } else {
        p.hits_this_frame = kNoMoreTurns;
      }
    } else {
      p.hits_this_frame = kNoMoreTurns;
    }
    return;
  }
}

}  // namespace

void ReflectOffCell(Game& g, int i) {
  Play& p = g.play;
  const int cx = p.cell_x[i], cy = p.cell_y[i];
  p.hits_this_frame += 1;
  if (TurnByFace(p, cx, cy)) return;
  const bool open_neighbour =
      Above(p, i) == 0 || Below(p, i) == 0 || LeftOf(p, i) == 0 || RightOf(p, i) == 0;
  if (open_neighbour) TurnByCorner(p, i, cx, cy);
}
