// Random numbers and the calendar clock, both fixable by the probe so that runs repeat.
#include <chrono>
#include <ctime>

#include "kit/kit.h"
#include "kit/kit_internal.h"

void SeedRandom() {
  KitState& kit = Kit();
  if (kit.seed_fixed) {
    kit.random.seed(kit.seed);
    return;
  }
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  kit.random.seed(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
}

int RandomUpTo(int n) {
  if (n <= 0) return 0;
  // Rejection sampling rather than std::uniform_int_distribution, whose algorithm
  // differs between standard libraries: a fixed seed must give the same game anywhere.
  const uint64_t range = static_cast<uint64_t>(n) + 1;
  const uint64_t limit = (uint64_t{1} << 32) / range * range;
  for (;;) {
    const uint64_t r = Kit().random();
    if (r < limit) return static_cast<int>(r % range);
  }
}

int64_t ReadCalendarClock() {
  if (Kit().clock_fixed) return Kit().clock;
  return static_cast<int64_t>(std::time(nullptr));
}
