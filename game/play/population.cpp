#include "game/play/population.h"

#include <ctime>

#include "kit/kit.h"

namespace {

constexpr int64_t kMillion = 1000000;
constexpr int kStepsPerCycle = 7;
constexpr int64_t kPeoplePerCycle = 16;
// People added by the first k steps of a cycle, k = 0-6.
constexpr int64_t kPartialCycle[kStepsPerCycle] = {0, 3, 5, 7, 10, 12, 14};

}  // namespace

double SecondsSinceReferenceDate() {
  std::tm reference{};
  reference.tm_year = 2012 - 1900;
  reference.tm_mon = 2;  // March
  reference.tm_mday = 9;
  reference.tm_hour = 1;
  reference.tm_min = 24;
  reference.tm_sec = 0;
  reference.tm_isdst = -1;  // whether daylight saving applies is the system's to say
  const std::time_t reference_time = std::mktime(&reference);
  const std::time_t now = static_cast<std::time_t>(ReadCalendarClock());
  return std::difftime(now, reference_time);
}

void AdvancePopulation(Game& g, int64_t seconds) {
  if (seconds <= 0) return;
  // The whole addition at once, then every million carried: this equals adding
  // the steps one by one with a carry after each.
  const int64_t total = g.play.pop_low + kPeoplePerCycle * (seconds / kStepsPerCycle) +
                        kPartialCycle[seconds % kStepsPerCycle];
  g.play.pop_high = static_cast<int32_t>(g.play.pop_high + total / kMillion);
  g.play.pop_low = static_cast<int32_t>(total % kMillion);
}
