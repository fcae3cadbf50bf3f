/*
 * Builds the five settings rows and clamps them after a file load. Rows stand at x 54 and y 150 +
 * 60 * row, so the language row is at y 390. Values start from kBuiltInSettingValues and are held
 * within kSettingRanges.
 */
#include "game/core/settings.h"

#include <cstring>

#include "game/data/row_bounds.h"

namespace {

constexpr const char* kSettingLabels[kSettingCount] = {"bgm", "se", "speed", "inertia", "language"};
constexpr int kSettingRowX = 54;
constexpr int kSettingFirstRowY = 150;
constexpr int kSettingRowStep = 60;

}  // namespace

void SetBuiltInSettings(Game& g) {
  for (int row = 0; row < kSettingCount; ++row) {
    LabelRow& r = g.settings[row];
    std::memset(&r, 0, sizeof r);
    r.x = kSettingRowX;
    r.y = kSettingFirstRowY + kSettingRowStep * row;
    std::strncpy(r.label, kSettingLabels[row], sizeof r.label - 1);
    r.value = kBuiltInSettingValues[row];
  }
}

void ClampSettings(Game& g) {
  for (int row = 0; row < kSettingCount; ++row) {
    // Positions first, then the value: for example, a speed of 3 becomes 5 and a speed of 12
    // becomes 8.
    ClampRowPosition(g.settings[row].x, g.settings[row].y);
    int32_t& v = g.settings[row].value;
    if (v < kSettingRanges[row].low) v = kSettingRanges[row].low;
    if (v > kSettingRanges[row].high) v = kSettingRanges[row].high;
  }
}
