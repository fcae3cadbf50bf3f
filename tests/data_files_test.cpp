// The three data files: exact bytes, the line-end form, and damaged files.
#include "game/data/data_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/built_in_tables.h"
#include "game/core/frame_loop.h"
#include "game/core/settings.h"
#include "kit/kit_probe.h"
#include "kit_test_util.h"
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

bool Logged(const std::string& line) {
  const std::vector<std::string> lines = ReadLogLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string KeptLine(const char* file_name, const char* reason) {
  return std::string(file_name) + ": not saved: this run could not read it (" + reason +
         "), so it is kept as it was";
}

// Each data file with the load and the save the game gives it: the settings and
// the clear flags are read at start-up, the ranking where the game opens it; the
// config screen saves the settings, "quit" the clear flags, the ranking its table.
struct DataFile {
  const char* name;
  void (*load)(Game&);
  void (*save)(Game&);
};
const DataFile kDataFiles[] = {
    {kSettingsFileName, LoadSettingsFile, [](Game& g) { SaveSettingsFile(g); }},
    {kClearFlagsFileName, LoadClearFlagsFile, QuitGame},
    {kRankingFileName, LoadRankingFile, [](Game& g) { SaveRankingFile(g); }},
};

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

// Values no game writes: each setting comes into its range and each position to
// within a million pixels, where drawing the row and its slider cannot overflow an
// int; a position within that stays as it is.
TEST(DataFiles, OutOfRangeSettingsAreClampedWhenRead) {
  struct Row {
    int32_t x, y, value;
  };
  const Row wild[kSettingCount] = {{INT32_MAX, INT32_MIN, 99},
                                   {INT32_MIN, INT32_MAX, -4},
                                   {54, 270, 0},
                                   {1000001, -1000001, 1000},
                                   {-100000, 100000, 7}};
  const Row expected[kSettingCount] = {{1000000, -1000000, 7},
                                       {-1000000, 1000000, 0},
                                       {54, 270, 5},
                                       {1000000, -1000000, 15},
                                       {-100000, 100000, 2}};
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

// Positions at the int limits come to within a million pixels, and a negative score reads
// as 0, so that a game ending with 0 points never enters; names, stages and the
// stored file stay as they are.
TEST(DataFiles, DamagedRankingValuesAreBroughtIntoRangeWhenRead) {
  struct Row {
    int32_t x, y, score;
    int32_t expected_x, expected_y, expected_score;
  };
  const Row rows[kRankingRows] = {
      {INT32_MAX, INT32_MAX, -1, 1000000, 1000000, 0},
      {INT32_MIN, INT32_MIN, INT32_MIN, -1000000, -1000000, 0},
      {60, 260, 22000, 60, 260, 22000},
      {-100000, 1000001, -13000, -100000, 1000000, 0},
      {1000001, -1000001, INT32_MAX, 1000000, -1000000, INT32_MAX},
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

// A folder or a named pipe where a data file should be is refused at once and changes
// no table: a pipe that nobody writes would otherwise hold the start-up or the ranking
// forever. (That run's saves then keep it; see the test below.)
TEST(DataFiles, WhatIsNoRegularFileIsRefusedAtOnce) {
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

// A file the game found but could not read holds the player's data all the same: that
// run's saves leave it as it was rather than write a table that never held its content.
// A file that was missing, that a later load read, or that is gone by the time of the
// save (nothing of the player's is left to lose) saves as ever, the next save too.
TEST(DataFiles, AFileFoundButNotReadIsKeptFromThatRunsSaves) {
  const Bytes old(30, 0x55);  // the start of a table no game would write
  enum Setup {
    kReadFails,
    kFolder,
    kFolderGoneBeforeTheSave,
    kMissing,
    kReadFailsThenReads,
    kShort
  };
  struct Case {
    const char* what;
    Setup setup;
    const char* reason;  // why the file is kept; nullptr: the save writes it
  };
  const Case cases[] = {
      {"a read error part-way", kReadFails, "read error"},
      {"a folder in its place", kFolder, "is a folder"},
      {"a folder in its place that goes before the save", kFolderGoneBeforeTheSave, nullptr},
      {"missing", kMissing, nullptr},
      {"a read error, then read whole by a later load", kReadFailsThenReads, nullptr},
      {"short, read and brought into range", kShort, nullptr},
  };
  for (const DataFile& file : kDataFiles) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << file.name << ", " << c.what);
      ScratchDir dir;
      HeadlessKit kit;
      if (c.setup == kFolder || c.setup == kFolderGoneBeforeTheSave) {
        ASSERT_TRUE(std::filesystem::create_directory(file.name));
      } else if (c.setup != kMissing) {
        WriteFileBytes(file.name, c.setup == kShort ? Bytes(old.begin(), old.begin() + 3) : old);
      }
      if (c.setup == kReadFails || c.setup == kReadFailsThenReads) ProbeFailNextRead(file.name);
      Game g{};
      StartGame(g);
      LoadRankingFile(g);  // as the title's ranking item does
      if (c.setup == kFolderGoneBeforeTheSave) std::filesystem::remove(file.name);
      if (c.setup == kReadFailsThenReads) file.load(g);
      file.save(g);
      file.save(g);
      if (c.reason) {
        if (c.setup == kFolder) {
          EXPECT_TRUE(std::filesystem::is_directory(file.name));
        } else {
          EXPECT_EQ(ReadFileBytes(file.name), old);
        }
        EXPECT_TRUE(Logged(KeptLine(file.name, c.reason)));
      } else {
        EXPECT_GE(ReadFileBytes(file.name).size(), sizeof g.clear_flags) << "not saved";
        for (const std::string& line : ReadLogLines()) {
          EXPECT_EQ(line.find("not saved"), std::string::npos) << line;
        }
      }
    }
  }
}

// The same for files the player cannot read: the game run by an ordinary user (a
// child process that gives up root, where the test runs as root) finds all three
// unreadable and keeps them.
TEST(DataFiles, FilesThePlayerCannotReadAreKept) {
  ScratchDir dir;
  ASSERT_EQ(chmod(".", 0777), 0);  // the ordinary user may save and log here
  const Bytes old(30, 0x55);
  for (const DataFile& file : kDataFiles) {
    WriteFileBytes(file.name, old);
    ASSERT_EQ(chmod(file.name, 0), 0);
  }
  constexpr int kCannotGiveUpRoot = 100;
  const int status = RunInChildWithin(30, [] {
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return kCannotGiveUpRoot;
    Game g = FreshGame();
    for (const DataFile& file : kDataFiles) {
      file.load(g);
      file.save(g);
    }
    return 0;
  });
  if (status == kCannotGiveUpRoot) GTEST_SKIP() << "root, and no ordinary user to run as";
  ASSERT_EQ(status, 0);
  for (const DataFile& file : kDataFiles) {
    SCOPED_TRACE(file.name);
    ASSERT_EQ(chmod(file.name, 0644), 0);
    EXPECT_EQ(ReadFileBytes(file.name), old);
    EXPECT_TRUE(Logged(std::string(file.name) + ": not read: " + std::strerror(EACCES)));
    EXPECT_TRUE(Logged(KeptLine(file.name, std::strerror(EACCES))));
  }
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
