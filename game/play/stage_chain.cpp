#include "game/play/stage_chain.h"

#include "game/play/keywords.h"

namespace {

constexpr int kEarth = 8;
constexpr int kSun = 11;
constexpr int kBonusOffset = 20;
// The earth's sad ending and the sun's good one each have a flag of their own,
// decided by whether 30 retries were reached.
constexpr int kRetriesForSadEnding = 30;
constexpr int kSadEndingFlag = 19;
constexpr int kSunEndingFlag = 0;

void SetFlag(Game& g, int index) {
  if (index >= 0 && index < kClearFlagCount) g.clear_flags[index] = 1;
}

// A planet left for the next one clears what it and its moon counted: the
// game never comes back to them, and nothing counted there may leak into
// another stage's rules.
void ClearPlanetCounters(Play& p, int planet) {
  switch (planet) {
    case 1:
      p.moon_order_error = 0;
      break;
    case 4:
      p.bonus_block_hit = 0;
      break;
    case 5:
      p.moon_waves = 0;
      break;
    case 7:
      p.catch_count = 0;
      p.moons6_count = 0;
      break;
    case 8:
      p.earth_hits = 0;
      break;
    default:
      break;
  }
}

}  // namespace

void RecordStageClear(Game& g) {
  const int s = g.stage_no;
  if ((s >= 1 && s <= 7) || s == 9 || s == 10) {
    SetFlag(g, s);
  } else if (s == kEarth) {
    SetFlag(g, kEarth);
    if (g.retry_count >= kRetriesForSadEnding) SetFlag(g, kSadEndingFlag);
  } else if (s == kSun) {
    SetFlag(g, kSun);
    if (g.retry_count < kRetriesForSadEnding) SetFlag(g, kSunEndingFlag);
  } else if (s >= 21 && s <= 25) {
    SetFlag(g, s - 9);
  } else if (s == 27 || s == 28) {
    SetFlag(g, s - 10);
  }
}

void AdvanceChain(Game& g) {
  const int planet = g.stage_no;
  if (KeywordOpensBonusStage(g, planet)) {
    g.keyword_won[planet] = 1;
    g.stage_no = planet + kBonusOffset;
    return;
  }
  g.stage_no = planet + 1;
  ClearPlanetCounters(g.play, planet);
}
