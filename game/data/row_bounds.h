// Where a settings or ranking row read from a data file may stand.
#pragma once

#include <cstdint>

// The screen (640 x 480) and one screen beyond each of its edges. A damaged file's
// positions are brought in here, so that the screens' drawing offsets (a few hundred
// pixels at most, and the pen stepping along a row's text) never overflow an int; a
// row that the file puts off the screen stays off it.
constexpr int32_t kRowLowestX = -640;
constexpr int32_t kRowHighestX = 1280;
constexpr int32_t kRowLowestY = -480;
constexpr int32_t kRowHighestY = 960;

inline void ClampRowPosition(int32_t& x, int32_t& y) {
  x = x < kRowLowestX ? kRowLowestX : (x > kRowHighestX ? kRowHighestX : x);
  y = y < kRowLowestY ? kRowLowestY : (y > kRowHighestY ? kRowHighestY : y);
}
