// Crash-safe data file writes, the random generator and the calendar clock.
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <set>

#include "kit_test_util.h"

namespace {

const std::vector<unsigned char> kOld = {'o', 'l', 'd', '\n'};
const std::vector<unsigned char> kNew = {1, 2, 3, 0x0A, 0x0D, 0x0A, 0, 255};

int Write(const std::string& path, const std::vector<unsigned char>& bytes) {
  return WriteFileAtomically(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

TEST_F(KitTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  ASSERT_EQ(Write("クリア.dat", kOld), 0);
  EXPECT_EQ(ReadBytes("クリア.dat"), kOld);
  // A temporary left by an earlier crash is simply written over.
  WriteBytes("クリア.dat.tmp", std::vector<unsigned char>(5000, 'x'));
  ASSERT_EQ(Write("クリア.dat", kNew), 0);
  EXPECT_EQ(ReadBytes("クリア.dat"), kNew);
  EXPECT_FALSE(std::filesystem::exists("クリア.dat.tmp"));
  EXPECT_EQ(Write("empty.dat", {}), 0);
  EXPECT_TRUE(ReadBytes("empty.dat").empty());
}

TEST_F(KitTest, FailedWritesKeepTheOldFile) {
  ASSERT_EQ(Write("save.dat", kOld), 0);
  for (int fault_after : {0, 3, static_cast<int>(kNew.size()) - 1}) {
    SCOPED_TRACE(fault_after);
    ProbeFailNextWrite(fault_after);
    EXPECT_EQ(Write("save.dat", kNew), -1);
    EXPECT_EQ(ReadBytes("save.dat"), kOld);
    EXPECT_FALSE(std::filesystem::exists("save.dat.tmp"));
  }
  // The fault is spent: the next write goes through.
  EXPECT_EQ(Write("save.dat", kNew), 0);
  EXPECT_EQ(ReadBytes("save.dat"), kNew);

  const size_t lines_before = ReadLogLines().size();
  EXPECT_EQ(Write("no_such_folder/save.dat", kNew), -1);
  EXPECT_EQ(ReadLogLines().size(), lines_before + 1);
  EXPECT_EQ(WriteFileAtomically("save.dat", nullptr, 4), -1);
  EXPECT_EQ(WriteFileAtomically("save.dat", kNew.data(), -1), -1);
  EXPECT_EQ(ReadBytes("save.dat"), kNew);
}

TEST_F(KitTest, RandomUpToStaysInRangeAndReachesEveryValue) {
  for (int n : {1, 2, 6, 99}) {
    std::set<int> seen;
    for (int i = 0; i < 200 * (n + 1); ++i) {
      const int value = RandomUpTo(n);
      ASSERT_GE(value, 0);
      ASSERT_LE(value, n);
      seen.insert(value);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), n + 1) << n;
  }
  for (int n : {0, -1, -100}) EXPECT_EQ(RandomUpTo(n), 0);
  const int big = RandomUpTo(2147483647);
  EXPECT_GE(big, 0);
}

std::vector<int> Draws(uint32_t seed) {
  ProbeSetRandomSeed(seed);
  std::vector<int> values;
  for (int i = 0; i < 50; ++i) values.push_back(RandomUpTo(1000));
  return values;
}

TEST_F(KitTest, FixedSeedRepeats) {
  const std::vector<int> first = Draws(42);
  EXPECT_EQ(Draws(42), first);
  EXPECT_NE(Draws(43), first);
  // The seed also holds across a restart of the kit.
  ProbeSetRandomSeed(42);
  ShutdownKit();
  ASSERT_EQ(InitializeKit(), 0);
  std::vector<int> after_restart;
  for (int i = 0; i < 50; ++i) after_restart.push_back(RandomUpTo(1000));
  EXPECT_EQ(after_restart, first);
}

TEST_F(KitTest, CalendarClockIsFixedOrReal) {
  EXPECT_EQ(ReadCalendarClock(), 1700000000);
  ProbeSetCalendarClock(1234567890123LL);
  EXPECT_EQ(ReadCalendarClock(), 1234567890123LL);
  ProbeReset();
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  EXPECT_LE(std::abs(ReadCalendarClock() - now), 5);
}

}  // namespace
