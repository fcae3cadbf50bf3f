// The three data files: exact bytes, the line-end form, and damaged files.
#include "game/data/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/core/built_in_tables.h"
#include "game/core/settings.h"
#include "kit/kit_probe.h"
#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

Game FreshGame() {
  Game g{};
  SetBuiltInSettings(g);
  SetBuiltInRanking(g);
  return g;
}

bool Contains(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}

TEST(DataFiles, BuiltInSettingsMakeA220ByteFileWithNoLineEnds) {
  ScratchDir dir;
  const Game g = FreshGame();
  SaveSettingsFile(g);
  const Bytes stored = ReadFileBytes(kSettingsFileName);
  ASSERT_EQ(stored.size(), 220u);
  EXPECT_EQ(std::count(stored.begin(), stored.end(), 0x0A), 0);
  EXPECT_EQ(std::memcmp(stored.data(), g.settings, 220), 0);
}

TEST(DataFiles, EffectLevelTenIsStoredWithACarriageReturnAndReadsBack) {
  ScratchDir dir;
  Game g = FreshGame();
  g.settings[kSettingSe].value = 10;
  SaveSettingsFile(g);
  const Bytes stored = ReadFileBytes(kSettingsFileName);
  ASSERT_EQ(stored.size(), 221u);
  // The se row is record 1; its value field starts at byte 44 + 40.
  EXPECT_EQ(Bytes(stored.begin() + 84, stored.begin() + 89), (Bytes{0x0D, 0x0A, 0, 0, 0}));

  Game back = FreshGame();
  LoadSettingsFile(back);
  EXPECT_EQ(back.settings[kSettingSe].value, 10);
  EXPECT_EQ(back.settings[kSettingLanguage].value, 1);
}

// Scores whose bytes hold 0x0A, 0x0D or 0x1A, each stored and read back.
TEST(DataFiles, RankingScoresSurviveTheLineEndForm) {
  struct Case {
    int32_t score;
    Bytes stored;
  };
  const Case cases[] = {
      {266, {0x0D, 0x0A, 0x01, 0x00, 0x00}},
      {2573, {0x0D, 0x0D, 0x0A, 0x00, 0x00}},
      {26, {0x1A, 0x00, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    ScratchDir dir;
    Game g = FreshGame();
    g.ranking[2].score = c.score;
    g.ranking[4].score = 777;  // a record after the odd bytes must read back too
    SaveRankingFile(g);
    const Bytes stored = ReadFileBytes(kRankingFileName);
    EXPECT_TRUE(Contains(stored, c.stored));

    Game back{};
    LoadRankingFile(back);
    EXPECT_EQ(std::memcmp(back.ranking, g.ranking, sizeof g.ranking), 0);
  }
}

// What a load does with files of every damaged shape.
TEST(DataFiles, DamagedRankingFilesChangeOnlyWhatTheyHold) {
  Game written = FreshGame();
  for (int row = 0; row < kRankingRows; ++row) {
    written.ranking[row].score = 1000 + row;
    std::snprintf(written.ranking[row].name, sizeof written.ranking[row].name, "row%d", row);
  }
  const auto* table = reinterpret_cast<const unsigned char*>(written.ranking);
  const Bytes full(table, table + sizeof written.ranking);

  struct Case {
    const char* what;
    bool exists;
    Bytes file;
    size_t bytes_taken;  // how many table bytes the load replaces
  };
  Bytes longer = full;
  longer.insert(longer.end(), 50, 0xEE);
  const Case cases[] = {
      {"missing", false, {}, 0},
      {"empty", true, {}, 0},
      {"ends inside record 3", true, Bytes(full.begin(), full.begin() + 3 * 28 + 10), 3 * 28 + 10},
      {"longer than the table", true, longer, sizeof written.ranking},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    if (c.exists) WriteFileBytes(kRankingFileName, c.file);
    Game g = FreshGame();
    const Game before = g;
    LoadRankingFile(g);
    const auto* now = reinterpret_cast<const unsigned char*>(g.ranking);
    const auto* old = reinterpret_cast<const unsigned char*>(before.ranking);
    EXPECT_EQ(std::memcmp(now, full.data(), c.bytes_taken), 0);
    EXPECT_EQ(
        std::memcmp(now + c.bytes_taken, old + c.bytes_taken, sizeof g.ranking - c.bytes_taken), 0);
  }
}

// Values no game writes: each setting comes into its range and each position near
// the screen, where drawing the row and its slider cannot overflow an int.
TEST(DataFiles, OutOfRangeSettingsAreClampedWhenRead) {
  struct Row {
    int32_t x, y, value;
  };
  const Row wild[kSettingCount] = {{INT32_MAX, INT32_MIN, 99},
                                   {INT32_MIN, INT32_MAX, -4},
                                   {54, 270, 0},
                                   {1281, -481, 1000},
                                   {-641, 961, 7}};
  const Row expected[kSettingCount] = {
      {1280, -480, 7}, {-640, 960, 0}, {54, 270, 5}, {1280, -480, 15}, {-640, 960, 2}};
  ScratchDir dir;
  Game g = FreshGame();
  for (int row = 0; row < kSettingCount; ++row) {
    g.settings[row].x = wild[row].x;
    g.settings[row].y = wild[row].y;
    g.settings[row].value = wild[row].value;
  }
  SaveSettingsFile(g);
  Game back = FreshGame();
  LoadSettingsFile(back);
  for (int row = 0; row < kSettingCount; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(back.settings[row].x, expected[row].x);
    EXPECT_EQ(back.settings[row].y, expected[row].y);
    EXPECT_EQ(back.settings[row].value, expected[row].value);
  }
  // The stored file keeps what it held until the config screen saves.
  const Bytes stored = ReadFileBytes(kSettingsFileName);
  ASSERT_EQ(stored.size(), 220u);
  EXPECT_EQ(std::memcmp(stored.data(), g.settings, 220), 0);
}

// Positions at the int limits come near the screen, and a negative score reads
// as 0, so that a game ending with 0 points never enters; names, stages and the
// stored file stay as they are.
TEST(DataFiles, DamagedRankingValuesAreBroughtIntoRangeWhenRead) {
  struct Row {
    int32_t x, y, score;
    int32_t expected_x, expected_y, expected_score;
  };
  const Row rows[kRankingRows] = {
      {INT32_MAX, INT32_MAX, -1, 1280, 960, 0},
      {INT32_MIN, INT32_MIN, INT32_MIN, -640, -480, 0},
      {60, 260, 22000, 60, 260, 22000},
      {-700, 1000, -13000, -640, 960, 0},
      {1300, -500, INT32_MAX, 1280, -480, INT32_MAX},
      {60, 440, 0, 60, 440, 0},
  };
  ScratchDir dir;
  Game g = FreshGame();
  for (int row = 0; row < kRankingRows; ++row) {
    g.ranking[row].x = rows[row].x;
    g.ranking[row].y = rows[row].y;
    g.ranking[row].score = rows[row].score;
    g.ranking[row].stage = -row;
  }
  SaveRankingFile(g);
  const Bytes stored = ReadFileBytes(kRankingFileName);
  Game back = FreshGame();
  LoadRankingFile(back);
  for (int row = 0; row < kRankingRows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(back.ranking[row].x, rows[row].expected_x);
    EXPECT_EQ(back.ranking[row].y, rows[row].expected_y);
    EXPECT_EQ(back.ranking[row].score, rows[row].expected_score);
    EXPECT_EQ(back.ranking[row].stage, -row);
    EXPECT_EQ(std::memcmp(back.ranking[row].name, g.ranking[row].name, sizeof g.ranking[row].name),
              0);
  }
  EXPECT_EQ(ReadFileBytes(kRankingFileName), stored);
}

// A folder or a named pipe where a data file should be counts as missing, at once:
// a pipe that nobody writes would otherwise hold the start-up or the ranking forever.
TEST(DataFiles, WhatIsNoRegularFileIsReadAsMissing) {
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "named pipes" : "folders");
    ScratchDir dir;
    for (const char* name : {kSettingsFileName, kClearFlagsFileName, kRankingFileName}) {
      if (pipe) {
        ASSERT_EQ(mkfifo(name, 0644), 0);
      } else {
        ASSERT_TRUE(std::filesystem::create_directory(name));
      }
    }
    const int status = RunInChildWithin(30, [] {
      Game g = FreshGame();
      g.clear_flags[7] = 1;
      const Game before = g;
      LoadSettingsFile(g);
      LoadClearFlagsFile(g);
      LoadRankingFile(g);
      const bool unchanged =
          std::memcmp(g.settings, before.settings, sizeof g.settings) == 0 &&
          std::memcmp(g.clear_flags, before.clear_flags, sizeof g.clear_flags) == 0 &&
          std::memcmp(g.ranking, before.ranking, sizeof g.ranking) == 0;
      return unchanged ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << (status < 0 ? "a load never returned" : "a table changed");
  }
}

TEST(DataFiles, ASaveNeverLeavesACutOrForeignFile) {
  ScratchDir dir;
  Game g = FreshGame();
  SaveRankingFile(g);
  const Bytes good = ReadFileBytes(kRankingFileName);

  // A write that fails halfway leaves the old file whole.
  g.ranking[0].score = 99999;
  ProbeFailNextWrite(20);
  SaveRankingFile(g);
  EXPECT_EQ(ReadFileBytes(kRankingFileName), good);

  // A temporary file left by a crash is neither read nor kept in the result.
  WriteFileBytes(std::string(kRankingFileName) + ".tmp", Bytes(7, 0x55));
  Game back = FreshGame();
  back.ranking[0].score = -1;
  LoadRankingFile(back);
  EXPECT_EQ(back.ranking[0].score, 35000);
  SaveRankingFile(g);
  const Bytes stored = ReadFileBytes(kRankingFileName);
  ASSERT_EQ(stored.size(), sizeof g.ranking);
  EXPECT_EQ(std::memcmp(stored.data(), g.ranking, sizeof g.ranking), 0);
}

TEST(DataFiles, ASaveThatCannotWriteItsFileChangesNothing) {
  ScratchDir dir;
  // A folder where the file should be: nothing can be written there.
  std::filesystem::create_directory(kClearFlagsFileName);
  Game g = FreshGame();
  g.clear_flags[3] = 1;
  SaveClearFlagsFile(g);
  EXPECT_TRUE(std::filesystem::is_directory(kClearFlagsFileName));
  // The log says which file and why.
  const Bytes log = ReadFileBytes("Log.txt");
  const std::string line(log.begin(), log.end());
  EXPECT_EQ(line.rfind(std::string(kClearFlagsFileName) + ": cannot save: ", 0), 0u) << line;
  EXPECT_NE(line.find(std::strerror(EISDIR)), std::string::npos) << line;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == kClearFlagsFileName || name == "Log.txt") << name << " was left behind";
  }
}

}  // namespace
