// The five settings rows: their built-in content and their ranges.
#pragma once

#include "game/core/game.h"

struct SettingRange {
  int low;
  int high;
};

// Range of each row, in row order: bgm, se, speed, inertia, language.
constexpr SettingRange kSettingRanges[kSettingCount] = {{0, 7}, {0, 10}, {5, 8}, {8, 15}, {1, 2}};
constexpr int kBuiltInSettingValues[kSettingCount] = {7, 8, 6, 8, 1};

// The rows as the game first makes them: labels, positions and values.
void SetBuiltInSettings(Game& g);
// Brings every value into its row's range and every position to within a million
// pixels (row_bounds.h), where a row off the screen stays off it. A damaged settings
// file must not make the volume tables or the language pictures index outside their
// bounds, nor the config screen's drawing overflow; the file itself only changes when
// the config screen saves.
void ClampSettings(Game& g);

inline int MusicLevel(const Game& g) {
  return g.settings[kSettingBgm].value;
}
inline int EffectLevel(const Game& g) {
  return g.settings[kSettingSe].value;
}
inline int SpeedSetting(const Game& g) {
  return g.settings[kSettingSpeed].value;
}
inline int InertiaSetting(const Game& g) {
  return g.settings[kSettingInertia].value;
}
inline int LanguageSetting(const Game& g) {
  return g.settings[kSettingLanguage].value;
}
