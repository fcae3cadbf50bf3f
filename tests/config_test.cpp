// The config screen run on the real frame loop with scripted keys: the slide-in,
// the cursor, the sliders and the levels they give (sound journal), D, and the
// settings file that RETURN writes. Last, the whole road through the runner.
#include "game/screens/config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "distinct_handles.h"
#include "game/core/frame_loop.h"
#include "game/core/music.h"
#include "game/core/settings.h"
#include "game/data/data_files.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"
#include "support/journal.h"
#include "support/runner.h"

namespace {

// The board moves 3 pixels a frame from x 255: 85 frames, and the next shows the screen.
constexpr int kSlideFrames = 86;
// Scan code 0 is no key the game reads: a frame holding it holds nothing.
constexpr int kNoKey = 0;

// Levels given to one handle, in order.
std::vector<int> LevelsGiven(int handle) {
  std::vector<int> levels;
  for (const SoundCall& c : ProbeSoundJournal()) {
    if (c.op == SoundOp::Level && c.handle == handle) levels.push_back(c.value);
  }
  return levels;
}

std::vector<const DrawCall*> FindDraws(int handle) {
  std::vector<const DrawCall*> found;
  for (const DrawCall& c : ProbeDrawJournal()) {
    if (c.op == DrawOp::At && c.handle == handle) found.push_back(&c);
  }
  return found;
}

std::vector<int> Values(const Game& g) {
  std::vector<int> values;
  for (const LabelRow& row : g.settings) values.push_back(row.value);
  return values;
}

std::vector<int> Effects(const Assets& a) {
  return {a.se_pon,      a.se_pin,      a.se_gan,     a.se_select,  a.se_decide,
          a.se_return,   a.se_samp01,   a.se_bonus,   a.se_success, a.se_failure,
          a.se_count[0], a.se_count[1], a.se_count[2]};
}

// A started game on the config screen, through the menu and the slide-in; with
// handles of its own for every asset, or with the real pictures.
struct ConfigRun {
  ScratchDir dir;
  HeadlessKit kit;
  Game g{};

  explicit ConfigRun(bool real_assets = false) {
    if (real_assets) dir.LinkGeneratedAssets();
    StartGame(g);
    if (!real_assets) {
      GiveDistinctHandles(g);
      // One planet tune is loaded: the bgm slider reaches it, and only it.
      g.assets.stage_bgm[2] = 61000;
    }
    ProbeClearJournals();
  }
  void ReachConfig() {
    g.scene = kSceneConfigSlideIn;
    g.fade_a = 0;
    g.fade_b = 255;
    kit.Idle(kSlideFrames);
    ASSERT_TRUE(RunFrames(g, kSlideFrames));
    ASSERT_EQ(g.scene, kSceneConfig);
  }
  void Frame(std::initializer_list<int> keys) {
    ProbeClearJournals();
    kit.Hold(keys);
    ASSERT_TRUE(RunFrames(g, 1));
  }
};

TEST(ConfigSlideIn, TheBoardMovesInWhileTheTitleComesUp) {
  ConfigRun run;
  run.g.scene = kSceneConfigSlideIn;
  run.g.fade_a = 0;
  run.g.fade_b = 255;
  run.g.config.config_cursor = 3;
  // Keys held through the slide-in do nothing, and RETURN acts only when pressed again.
  run.kit.Hold({kKeyReturn, kKeyDown, kKeyRight, kKeyD}, kSlideFrames + 3);
  for (int frame = 1; frame < kSlideFrames; ++frame) {
    ProbeClearJournals();
    ASSERT_TRUE(RunFrames(run.g, 1));
    ASSERT_EQ(run.g.scene, kSceneConfigSlideIn) << "frame " << frame;
    ASSERT_EQ(run.g.fade_a, 3 * frame) << "frame " << frame;
    ASSERT_EQ(run.g.fade_b, 255 - 3 * frame) << "frame " << frame;
    const std::vector<const DrawCall*> board = FindDraws(run.g.assets.config_board_image);
    const std::vector<const DrawCall*> title = FindDraws(run.g.assets.title_image);
    ASSERT_EQ(board.size(), 1u);
    ASSERT_EQ(title.size(), 1u);
    ASSERT_EQ(board[0]->x, 255 - 3 * frame);
    ASSERT_EQ(board[0]->blend_mode, kBlendNone);
    ASSERT_EQ(title[0]->blend_param, 3 * frame);
  }
  ASSERT_TRUE(RunFrames(run.g, 1));
  EXPECT_EQ(run.g.scene, kSceneConfig);
  EXPECT_EQ(run.g.fade_a, 0);
  EXPECT_EQ(run.g.fade_b, 0);
  EXPECT_EQ(run.g.config.config_cursor, 0) << "always starts on bgm";
  ASSERT_TRUE(RunFrames(run.g, 3));
  EXPECT_EQ(run.g.scene, kSceneConfig);
  EXPECT_EQ(Values(run.g), (std::vector<int>{7, 8, 6, 8, 1}));
  EXPECT_FALSE(FileExists(kSettingsFileName));
}

TEST(Config, TheCursorStopsAtBothEnds) {
  struct CursorCase {
    int before;
    int first_key;
    int second_key;
    int after;
    int select_effects;
  };
  const CursorCase cases[] = {
      {0, kKeyDown, kNoKey, 1, 1}, {0, kKeyUp, kNoKey, 0, 0},   {4, kKeyDown, kNoKey, 4, 0},
      {4, kKeyUp, kNoKey, 3, 1},   {0, kKeyDown, kKeyUp, 0, 2}, {4, kKeyDown, kKeyUp, 3, 1},
  };
  ConfigRun run;
  run.ReachConfig();
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " " << c.first_key << " " << c.second_key);
    run.g.config.config_cursor = c.before;
    run.Frame({c.first_key, c.second_key});
    EXPECT_EQ(run.g.config.config_cursor, c.after);
    EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.se_select), c.select_effects);
    run.Frame({});
  }
}

// One frame of RIGHT and/or LEFT on a row: the value it leaves, the levels given
// to a music and an effect handle, and how often se_pon plays.
struct SliderCase {
  const char* what;
  int row;
  int before;
  bool right;
  bool left;
  int after;
  std::vector<int> music_levels;   // given to the title tune
  std::vector<int> effect_levels;  // given to se_pon
  int pons;
};

TEST(Config, SlidersStayInRangeAndVolumesFollowAtOnce) {
  const SliderCase cases[] = {
      {"bgm at its top", kSettingBgm, 7, true, false, 7, {}, {}, 0},
      {"bgm down", kSettingBgm, 7, false, true, 6, {209}, {}, 0},
      {"bgm up", kSettingBgm, 2, true, false, 3, {45}, {}, 0},
      {"bgm at its bottom", kSettingBgm, 0, false, true, 0, {}, {}, 0},
      {"se up", kSettingSe, 8, true, false, 9, {}, {234}, 1},
      {"se at its top still plays pon", kSettingSe, 10, true, false, 10, {}, {}, 1},
      {"se down to silence", kSettingSe, 1, false, true, 0, {}, {0}, 1},
      {"se at 0 plays pon silently", kSettingSe, 0, false, true, 0, {}, {}, 1},
      {"se right then left", kSettingSe, 5, true, true, 5, {}, {117, 79}, 2},
      {"speed right then left", kSettingSpeed, 6, true, true, 6, {}, {}, 0},
      {"speed at its top: right then left", kSettingSpeed, 8, true, true, 7, {}, {}, 0},
      {"speed at its bottom", kSettingSpeed, 5, false, true, 5, {}, {}, 0},
      {"inertia at its top", kSettingInertia, 15, true, false, 15, {}, {}, 0},
      {"inertia up", kSettingInertia, 8, true, false, 9, {}, {}, 0},
      {"language to English", kSettingLanguage, 1, true, false, 2, {}, {}, 0},
      {"language at Japanese", kSettingLanguage, 1, false, true, 1, {}, {}, 0},
  };
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigRun run;
    run.ReachConfig();
    run.g.config.config_cursor = c.row;
    run.g.settings[c.row].value = c.before;
    ApplyVolumes(run.g);
    run.Frame({c.right ? kKeyRight : kNoKey, c.left ? kKeyLeft : kNoKey});
    const Assets& a = run.g.assets;
    EXPECT_EQ(run.g.settings[c.row].value, c.after);
    EXPECT_EQ(LevelsGiven(a.title_bgm), c.music_levels);
    EXPECT_EQ(LevelsGiven(a.result_bgm), c.music_levels);
    EXPECT_EQ(LevelsGiven(a.stage_bgm[2]), c.music_levels) << "the loaded planet tune";
    EXPECT_EQ(LevelsGiven(0), std::vector<int>{}) << "tunes not loaded are skipped";
    for (int effect : Effects(a)) EXPECT_EQ(LevelsGiven(effect), c.effect_levels);
    EXPECT_EQ(CountSound(SoundOp::Start, a.se_pon), c.pons);
    EXPECT_EQ(run.g.music.music_volume, MusicVolumeForLevel(run.g.settings[kSettingBgm].value));
    EXPECT_EQ(run.g.music.effect_volume, EffectVolumeForLevel(run.g.settings[kSettingSe].value));
    // pon sounds at the level just given: the levels come before it starts.
    if (!c.effect_levels.empty()) {
      const std::vector<SoundCall>& journal = ProbeSoundJournal();
      size_t first_level = journal.size();
      size_t first_pon = journal.size();
      for (size_t i = journal.size(); i-- > 0;) {
        if (journal[i].handle != a.se_pon) continue;
        if (journal[i].op == SoundOp::Level) first_level = i;
        if (journal[i].op == SoundOp::Start) first_pon = i;
      }
      EXPECT_LT(first_level, first_pon);
    }
    EXPECT_EQ(CountSound(SoundOp::Start, a.se_select), 0);
    EXPECT_EQ(CountSound(SoundOp::Start, a.se_decide), 0);
  }
}

TEST(Config, DRestoresTheBuiltInValuesAndLevelsButNotThePositions) {
  ConfigRun run;
  run.ReachConfig();
  const int values[kSettingCount] = {2, 3, 8, 15, 2};
  for (int row = 0; row < kSettingCount; ++row) {
    run.g.settings[row].value = values[row];
    run.g.settings[row].x = 10 + row;
  }
  ApplyVolumes(run.g);
  run.Frame({kKeyD});
  const Assets& a = run.g.assets;
  EXPECT_EQ(Values(run.g), (std::vector<int>{7, 8, 6, 8, 1}));
  for (int row = 0; row < kSettingCount; ++row) EXPECT_EQ(run.g.settings[row].x, 10 + row);
  for (int tune : {a.title_bgm, a.result_bgm, a.stage_bgm[2]}) {
    EXPECT_EQ(LevelsGiven(tune), std::vector<int>{255});
  }
  for (int effect : Effects(a)) EXPECT_EQ(LevelsGiven(effect), std::vector<int>{216});
  EXPECT_EQ(run.g.music.music_volume, 255);
  EXPECT_EQ(run.g.music.effect_volume, 216);
  EXPECT_EQ(CountSound(SoundOp::Start, a.se_decide), 1);
  EXPECT_EQ(run.g.scene, kSceneConfig);
  EXPECT_FALSE(FileExists(kSettingsFileName)) << "D alone writes nothing";
}

TEST(Config, ReturnWritesTheSettingsFileAndFadesTheTitleIn) {
  struct SaveCase {
    const char* what;
    int se;
    size_t file_size;
  };
  const SaveCase cases[] = {{"built-in values", 8, 220}, {"se 10 holds a 0x0A byte", 10, 221}};
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigRun run;
    run.ReachConfig();
    run.g.settings[kSettingSe].value = 3;
    run.g.settings[kSettingLanguage].value = 2;
    run.Frame({kKeyD});
    run.g.settings[kSettingSe].value = c.se;
    run.Frame({});
    run.Frame({kKeyReturn});
    EXPECT_EQ(run.g.scene, kSceneTitleFade);
    EXPECT_EQ(run.g.fade_a, 0);
    EXPECT_EQ(run.g.fade_b, 0);
    EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.se_decide), 1);
    const std::vector<unsigned char> stored = ReadFileBytes(kSettingsFileName);
    EXPECT_EQ(stored.size(), c.file_size);
    Game read_back{};
    LoadSettingsFile(read_back);
    EXPECT_EQ(std::memcmp(read_back.settings, run.g.settings, sizeof run.g.settings), 0);
    EXPECT_EQ(Values(read_back), (std::vector<int>{7, c.se, 6, 8, 1}));
    EXPECT_STREQ(read_back.settings[kSettingInertia].label, "inertia");
  }
}

TEST(Config, DrawsTheRowsWhereTheirRecordsPlaceThem) {
  ConfigRun run;
  run.ReachConfig();
  const Assets& a = run.g.assets;
  const int speed_knobs[] = {337, 407, 477, 547};
  for (int speed = 5; speed <= 8; ++speed) {
    run.g.settings[kSettingSpeed].value = speed;
    EXPECT_EQ(ConfigKnobX(run.g, kSettingSpeed), speed_knobs[speed - 5]);
  }
  // Every slider spans the same 210 pixels, whatever its step.
  struct KnobEnd {
    int row;
    int value;
    int x;
  };
  const KnobEnd ends[] = {{kSettingBgm, 0, 337},     {kSettingBgm, 7, 547},
                          {kSettingSe, 0, 337},      {kSettingSe, 10, 547},
                          {kSettingSpeed, 5, 337},   {kSettingSpeed, 8, 547},
                          {kSettingInertia, 8, 337}, {kSettingInertia, 15, 547}};
  for (const KnobEnd& end : ends) {
    const int kept = run.g.settings[end.row].value;
    run.g.settings[end.row].value = end.value;
    EXPECT_EQ(ConfigKnobX(run.g, end.row), end.x) << "row " << end.row << " at " << end.value;
    run.g.settings[end.row].value = kept;
  }
  run.g.settings[kSettingSpeed].value = 6;
  run.g.config.config_cursor = 2;
  run.Frame({});
  const std::vector<const DrawCall*> knobs = FindDraws(a.slider_knob_image);
  ASSERT_EQ(knobs.size(), 4u);
  const int knob_x[] = {547, 505, 407, 337};  // bgm 7, se 8, speed 6, inertia 8
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(knobs[row]->x, knob_x[row]);
    EXPECT_EQ(knobs[row]->y, 162 + 60 * row);
    EXPECT_EQ(knobs[row]->use_alpha, 1);
    const std::vector<const DrawCall*> bar = FindDraws(a.slider_images[row]);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0]->x, 334);
    EXPECT_EQ(bar[0]->y, 150 + 60 * row);
    EXPECT_EQ(bar[0]->use_alpha, 0);
  }
  const std::vector<const DrawCall*> language = FindDraws(a.language_jp_image);
  ASSERT_EQ(language.size(), 1u);
  EXPECT_EQ(language[0]->x, 332);
  EXPECT_EQ(language[0]->y, 389);
  EXPECT_TRUE(FindDraws(a.language_en_image).empty());
  // The highlight band lies under the board, behind the selected row.
  const std::vector<const DrawCall*> bands = FindDraws(a.line2_image);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0]->y, 270);
  EXPECT_EQ(bands[0]->x, -100);
  EXPECT_EQ(bands[0]->blend_param, 160);
  EXPECT_EQ(bands[1]->y, 50);
  EXPECT_LT(bands[0], FindDraws(a.config_board_image)[0]);
}

// Only a damaged file holds these; they were clamped on loading, but the
// screen must not rely on it: labels end inside their field, knobs inside
// their slider, and the language picture is one of the two.
TEST(Config, DamagedRowsDrawInsideTheirFields) {
  ConfigRun run;
  run.ReachConfig();
  for (LabelRow& row : run.g.settings) std::memset(row.label, 'a', sizeof row.label);
  run.g.settings[kSettingSpeed].value = 99;
  run.g.settings[kSettingInertia].value = -4;
  run.g.settings[kSettingLanguage].value = 7;
  run.Frame({});
  const Assets& a = run.g.assets;
  int glyphs_on_bgm_row = 0;
  for (const DrawCall& c : ProbeDrawJournal()) {
    glyphs_on_bgm_row += c.op == DrawOp::At && c.y == 150 && c.handle == a.font_sys1[0] ? 1 : 0;
  }
  EXPECT_EQ(glyphs_on_bgm_row, 32);
  const std::vector<const DrawCall*> knobs = FindDraws(a.slider_knob_image);
  ASSERT_EQ(knobs.size(), 4u);
  EXPECT_EQ(knobs[2]->x, 547);
  EXPECT_EQ(knobs[3]->x, 337);
  EXPECT_EQ(FindDraws(a.language_en_image).size(), 1u);
}

// Rows at the int limits, from a damaged file, are brought in far off the screen when
// read: labels, bars, knobs, the language picture and the band under each selected row
// then draw without overflowing.
TEST(Config, RowsAtTheIntLimitsFromADamagedFileDrawWithoutOverflowing) {
  ConfigRun run;
  Game damaged{};
  SetBuiltInSettings(damaged);
  // Stored x and y, then where they are read to.
  constexpr int32_t kFar = 1000000;
  const int32_t places[kSettingCount][4] = {{INT32_MAX, INT32_MIN, kFar, -kFar},
                                            {INT32_MIN, INT32_MAX, -kFar, kFar},
                                            {INT32_MAX, INT32_MAX, kFar, kFar},
                                            {INT32_MIN, INT32_MIN, -kFar, -kFar},
                                            {INT32_MAX, 300, kFar, 300}};
  for (int row = 0; row < kSettingCount; ++row) {
    damaged.settings[row].x = places[row][0];
    damaged.settings[row].y = places[row][1];
  }
  SaveSettingsFile(damaged);
  LoadSettingsFile(run.g);
  run.ReachConfig();
  const Assets& a = run.g.assets;
  const auto x_of = [&](int row) { return places[row][2]; };
  const auto y_of = [&](int row) { return places[row][3]; };
  for (int row = 0; row < kSettingCount; ++row) {
    SCOPED_TRACE(row);
    run.Frame({});
    ASSERT_EQ(run.g.config.config_cursor, row);
    const std::vector<const DrawCall*> bands = FindDraws(a.line2_image);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0]->y, y_of(row));
    const char first_letter = run.g.settings[row].label[0];
    const DrawCall* label = nullptr;
    for (const DrawCall& c : ProbeDrawJournal()) {
      if (c.op == DrawOp::At && c.y == y_of(row) && c.x == x_of(row)) {
        label = &c;
        break;
      }
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->handle, a.font_sys1[first_letter - 'a']);
    if (row < 4) {
      const std::vector<const DrawCall*> bar = FindDraws(a.slider_images[row]);
      ASSERT_EQ(bar.size(), 1u);
      EXPECT_EQ(bar[0]->x, x_of(row) + 280);
      EXPECT_EQ(bar[0]->y, y_of(row));
      EXPECT_EQ(FindDraws(a.slider_knob_image)[row]->y, y_of(row) + 12);
      EXPECT_EQ(ConfigKnobX(run.g, row), FindDraws(a.slider_knob_image)[row]->x);
    } else {
      const std::vector<const DrawCall*> language = FindDraws(a.language_jp_image);
      ASSERT_EQ(language.size(), 1u);
      EXPECT_EQ(language[0]->x, x_of(row) + 278);
      EXPECT_EQ(language[0]->y, y_of(row) - 1);
    }
    run.Frame({kKeyDown});
  }
}

// A row that the file puts off the screen, on any side and however far, draws
// nothing on it, not even the tail of a label of 32 letters: what shows is only the
// screen's own pictures and words (the title, the board, the heading and the footer)
// and the band behind the selected row.
TEST(Config, RowsTheFilePutsOffTheScreenDrawNothingOnIt) {
  ConfigRun run(true);
  Game damaged{};
  SetBuiltInSettings(damaged);
  const int32_t places[kSettingCount][2] = {
      {-100000, 150}, {100000, 210}, {54, -100000}, {54, 100000}, {INT32_MIN, 390}};
  for (int row = 0; row < kSettingCount; ++row) {
    damaged.settings[row].x = places[row][0];
    damaged.settings[row].y = places[row][1];
    std::memset(damaged.settings[row].label, 'a', sizeof damaged.settings[row].label);
  }
  SaveSettingsFile(damaged);
  LoadSettingsFile(run.g);
  run.ReachConfig();
  const Assets& a = run.g.assets;
  for (int row = 0; row < kSettingCount; ++row) {
    SCOPED_TRACE(row);
    run.g.config.config_cursor = row;
    run.Frame({});
    ASSERT_NE(FindDraw(a.config_board_image), nullptr);
    for (const DrawCall& c : DrawsOnScreen()) {
      const bool screens_own = c.handle == a.title_image || c.handle == a.config_board_image ||
                               c.handle == a.line2_image || c.y == 50 || c.y == 460;
      EXPECT_TRUE(screens_own) << "picture " << c.handle << " at " << c.x << ", " << c.y;
    }
  }
}

// title -> "config" -> the language row to English -> RETURN -> the title again.
constexpr const char* kLanguageScript = R"(idle 255
keys DOWN
idle 1
keys DOWN
idle 1
keys RETURN
idle 86
state config.json
keys DOWN
idle 1
keys DOWN
idle 1
keys DOWN
idle 1
keys DOWN
idle 1
keys RIGHT
state english.json
keys RETURN
state leaving.json
idle 255
state title.json
)";

TEST(ConfigScenario, EnglishChosenAndStoredBackOnTheTitle) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  ASSERT_EQ(RunHeadless(dir.path(), kLanguageScript).exit_code, 0);

  const std::string config = ReadText(dir.path() + "/config.json");
  EXPECT_EQ(JsonInt(config, "scene"), kSceneConfig);
  EXPECT_EQ(JsonInt(config, "config_cursor"), 0);

  const std::string english = ReadText(dir.path() + "/english.json");
  EXPECT_EQ(JsonInt(english, "config_cursor"), 4);
  EXPECT_EQ(JsonArray(english, "settings"), "7,8,6,8,2");

  const std::string leaving = ReadText(dir.path() + "/leaving.json");
  EXPECT_EQ(JsonInt(leaving, "scene"), kSceneTitleFade);
  EXPECT_EQ(JsonInt(leaving, "bgm_playing"), 1) << "the title tune plays on";

  const std::string title = ReadText(dir.path() + "/title.json");
  EXPECT_EQ(JsonInt(title, "scene"), kSceneTitleMenu);
  EXPECT_EQ(JsonInt(title, "menu_cursor"), 2) << "the menu shows config";
  EXPECT_EQ(JsonArray(title, "settings"), "7,8,6,8,2");

  std::vector<unsigned char> expected;
  const char* labels[] = {"bgm", "se", "speed", "inertia", "language"};
  const int values[] = {7, 8, 6, 8, 2};
  for (int row = 0; row < kSettingCount; ++row) {
    unsigned char record[44] = {};
    record[0] = 54;
    record[4] = static_cast<unsigned char>(150 + 60 * row);
    record[5] = static_cast<unsigned char>((150 + 60 * row) >> 8);
    std::memcpy(record + 8, labels[row], std::strlen(labels[row]));
    record[40] = static_cast<unsigned char>(values[row]);
    expected.insert(expected.end(), record, record + sizeof record);
  }
  EXPECT_EQ(ReadFileBytes(dir.path() + "/" + kSettingsFileName), expected);
}

}  // namespace
