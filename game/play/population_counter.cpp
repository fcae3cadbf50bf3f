#include "game/play/population.h"
#include "kit/kit.h"

namespace {

constexpr int kFramesPerTick = 60;
constexpr int kStepsPerCycle = 7;
// People added by each step, in this order, over and over: 16 every 7 seconds.
constexpr int32_t kPopIncrements[kStepsPerCycle] = {3, 2, 2, 3, 2, 2, 2};
constexpr int32_t kMillion = 1000000;

constexpr int kDigitsY = 430;
constexpr int kUnitsDigitX = 615;
constexpr int kDigitAdvance = 8;
constexpr int kLowDigits = 6;
constexpr int kHighDigits = 4;

// The digit of a count that is never negative in play; a damaged value still
// picks one of the ten cells.
int DigitOf(int32_t value, int place) {
  int64_t v = value < 0 ? -static_cast<int64_t>(value) : value;
  for (int i = 0; i < place; ++i) v /= 10;
  return static_cast<int>(v % 10);
}

}  // namespace

void TickPopulation(Game& g) {
  Play& p = g.play;
  p.pop_tick_frames += 1;
  if (p.pop_tick_frames < kFramesPerTick) return;
  p.pop_low += kPopIncrements[p.pop_tick_count % kStepsPerCycle];
  if (p.pop_low >= kMillion) {
    p.pop_low -= kMillion;
    p.pop_high += 1;
  }
  p.pop_tick_count += 1;
  p.pop_tick_frames = 0;
}

// Ten digits, right to left from the units at x 615: the six of the units below
// a million with leading zeros, then the four lowest of the millions.
void DrawPopulation(const Game& g) {
  const Play& p = g.play;
  int x = kUnitsDigitX;
  for (int place = 0; place < kLowDigits; ++place, x -= kDigitAdvance) {
    DrawImageAt(x, kDigitsY, g.assets.digits_mini[DigitOf(p.pop_low, place)], 1);
  }
  for (int place = 0; place < kHighDigits; ++place, x -= kDigitAdvance) {
    DrawImageAt(x, kDigitsY, g.assets.digits_mini[DigitOf(p.pop_high, place)], 1);
  }
}
