// Where a settings or ranking row read from a data file may stand.
#pragma once

#include <cstdint>

// A million pixels from the screen's corner on every side. Every drawing offset of
// the config, ranking and name-input screens (the widest row's 32 glyphs 30 pixels
// apart included) stays within a few thousand pixels of its row, so a damaged file's
// positions are brought in here to keep that arithmetic inside an int. The bounds lie
// so far out that a row brought in to one of them still draws nothing on the screen,
// and a row within them stands where the file puts it (a ranking row at the file's x
// only: the ranking sets its rows' y each time it appears), so that a row the file
// puts off the screen stays off it.
constexpr int32_t kRowLowestX = -1000000;
constexpr int32_t kRowHighestX = 1000000;
constexpr int32_t kRowLowestY = -1000000;
constexpr int32_t kRowHighestY = 1000000;

inline void ClampRowPosition(int32_t& x, int32_t& y) {
  x = x < kRowLowestX ? kRowLowestX : (x > kRowHighestX ? kRowHighestX : x);
  y = y < kRowLowestY ? kRowLowestY : (y > kRowHighestY ? kRowHighestY : y);
}
