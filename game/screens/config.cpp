#include "game/screens/config.h"

#include "game/core/music.h"
#include "game/core/settings.h"
#include "game/data/data_files.h"
#include "game/text/bitmap_text.h"
#include "game/text/field_text.h"
#include "kit/kit.h"

namespace {

constexpr int kSlideStep = 3;
constexpr int kFullAlpha = 255;
constexpr int kLastRow = kSettingCount - 1;
constexpr int kSliderRows = 4;  // bgm, se, speed, inertia; language shows a picture

// Every slider spans 210 pixels, so each row steps by 210 / (its range).
constexpr int kKnobStep[kSliderRows] = {30, 21, 70, 30};
constexpr int kBarOffsetX = 280;
constexpr int kKnobOffsetX = 283;
constexpr int kKnobOffsetY = 12;
constexpr int kLanguageOffsetX = 278;
constexpr int kLanguageOffsetY = -1;

constexpr int kBandAlpha = 160;
constexpr int kBandX = -100;
constexpr int kHeadingY = 50;

int Clamped(int value, int row) {
  const SettingRange range = kSettingRanges[row];
  return value < range.low ? range.low : (value > range.high ? range.high : value);
}

// Restores the built-in values (not the positions) and levels every sound by them.
void RestoreBuiltInValues(Game& g) {
  for (int row = 0; row < kSettingCount; ++row) g.settings[row].value = kBuiltInSettingValues[row];
  ApplyVolumes(g);
  PlayEffect(g.assets.se_decide);
}

// One step of the selected row's value, kept inside its range. The volumes are
// heard at once; the other settings act where the game next reads them.
void StepSelectedValue(Game& g, int step) {
  const int row = g.config.config_cursor;
  if (row < 0 || row > kLastRow) return;
  int32_t& value = g.settings[row].value;
  const int before = value;
  value = Clamped(value + step, row);
  const bool changed = value != before;
  if (row == kSettingBgm && changed) ApplyMusicVolume(g);
  if (row == kSettingSe) {
    if (changed) ApplyEffectVolume(g);
    // Played even at the ends of the range: the player hears the level in force.
    PlayEffect(g.assets.se_pon);
  }
}

}  // namespace

int ConfigKnobX(const Game& g, int row) {
  const LabelRow& r = g.settings[row];
  return r.x + kKnobOffsetX + kKnobStep[row] * (Clamped(r.value, row) - kSettingRanges[row].low);
}

void UpdateConfigSlideIn(Game& g) {
  g.fade_a += kSlideStep;
  if (g.fade_a > kFullAlpha) g.fade_a = kFullAlpha;
  g.fade_b -= kSlideStep;
  if (g.fade_b >= 0) return;
  // The title's fade-in, the way out of this screen, starts from 0 and 0.
  g.fade_a = 0;
  g.fade_b = 0;
  g.config.config_cursor = 0;
  g.scene = kSceneConfig;
}

void DrawConfigSlideIn(const Game& g) {
  SetBlendMode(kBlendAlpha, g.fade_a);
  DrawImageAt(0, 0, g.assets.title_image, 1);
  SetBlendMode(kBlendNone, 0);
  DrawImageAt(g.fade_b, 0, g.assets.config_board_image, 1);
}

void UpdateConfig(Game& g) {
  int& cursor = g.config.config_cursor;
  if (KeyPressed(g, kKeyD)) RestoreBuiltInValues(g);
  // The rows do not wrap: at the ends a press moves nothing and plays nothing.
  if (KeyPressed(g, kKeyDown) && cursor < kLastRow) {
    ++cursor;
    PlayEffect(g.assets.se_select);
  }
  if (KeyPressed(g, kKeyUp) && cursor > 0) {
    --cursor;
    PlayEffect(g.assets.se_select);
  }
  if (KeyPressed(g, kKeyRight)) StepSelectedValue(g, 1);
  if (KeyPressed(g, kKeyLeft)) StepSelectedValue(g, -1);
  if (KeyPressed(g, kKeyReturn)) {
    PlayEffect(g.assets.se_decide);
    SaveSettingsFile(g);
    g.scene = kSceneTitleFade;
  }
}

void DrawConfig(const Game& g) {
  const Assets& a = g.assets;
  const int cursor = g.config.config_cursor;
  DrawImageAt(0, 0, a.title_image, 1);
  // The highlight band lies under the board, behind the selected row.
  if (cursor >= 0 && cursor <= kLastRow) {
    SetBlendMode(kBlendAlpha, kBandAlpha);
    DrawImageAt(kBandX, g.settings[cursor].y, a.line2_image, 0);
    SetBlendMode(kBlendNone, 0);
  }
  DrawImageAt(0, 0, a.config_board_image, 1);
  SetBlendMode(kBlendAlpha, kBandAlpha);
  DrawImageAt(kBandX, kHeadingY, a.line2_image, 0);
  SetBlendMode(kBlendNone, 0);
  DrawSystemFont01Text(g, 230, kHeadingY, "config");

  for (const LabelRow& row : g.settings) {
    char label[sizeof row.label + 1];
    CopyFieldText(row.label, label);
    DrawSystemFont01Text(g, row.x, row.y, label);
  }
  for (int row = 0; row < kSliderRows; ++row) {
    const LabelRow& r = g.settings[row];
    DrawImageAt(r.x + kBarOffsetX, r.y, a.slider_images[row], 0);
  }
  for (int row = 0; row < kSliderRows; ++row) {
    const LabelRow& r = g.settings[row];
    DrawImageAt(ConfigKnobX(g, row), r.y + kKnobOffsetY, a.slider_knob_image, 1);
  }
  const LabelRow& language = g.settings[kSettingLanguage];
  const int picture = Clamped(language.value, kSettingLanguage) == kLanguageEnglish
                          ? a.language_en_image
                          : a.language_jp_image;
  DrawImageAt(language.x + kLanguageOffsetX, language.y + kLanguageOffsetY, picture, 1);

  DrawDetailPlusText(g, 60, 460, "decide_ return key");
  DrawDetailPlusText(g, 400, 460, "as default_ d key");
}
