// Data file reads and crash-safe writes, the random generator and the calendar clock.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include "kit_test_util.h"
#include "support/child_process.h"

namespace {

const std::vector<unsigned char> kOld = {'o', 'l', 'd', '\n'};
const std::vector<unsigned char> kNew = {1, 2, 3, 0x0A, 0x0D, 0x0A, 0, 255};

int Write(const std::string& path, const std::vector<unsigned char>& bytes) {
  return WriteFileAtomically(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

std::set<std::string> FolderEntries() {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    names.insert(e.path().filename().string());
  }
  return names;
}

TEST_F(KitTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  ASSERT_EQ(Write("クリア.dat", kOld), 0);
  EXPECT_EQ(ReadBytes("クリア.dat"), kOld);
  ASSERT_EQ(Write("クリア.dat", kNew), 0);
  EXPECT_EQ(ReadBytes("クリア.dat"), kNew);
  EXPECT_EQ(FolderEntries(), (std::set<std::string>{"クリア.dat"}));
  EXPECT_EQ(Write("empty.dat", {}), 0);
  EXPECT_TRUE(ReadBytes("empty.dat").empty());
}

// The saved file keeps the permissions of the one it replaces, so a file the player
// made private stays private; a new file gets what the open of any new file gives. A
// hard link to the old file keeps the old bytes: a save replaces the file whole.
TEST_F(KitTest, ASaveKeepsThePermissionsOfTheFileItReplaces) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct Case {
    const char* name;
    bool exists;
    mode_t mode;
    mode_t saved;
  };
  const Case cases[] = {
      {"private.dat", true, 0600, 0600},   {"group.dat", true, 0640, 0640},
      {"read-only.dat", true, 0444, 0444}, {"shared.dat", true, 0666, 0666},
      {"new.dat", false, 0, 0644 & ~mask},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.exists) {
      WriteBytes(c.name, kOld);
      ASSERT_EQ(::chmod(c.name, c.mode), 0);
    }
    ASSERT_EQ(Write(c.name, kNew), 0);
    EXPECT_EQ(ReadBytes(c.name), kNew);
    struct stat info;
    ASSERT_EQ(::stat(c.name, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.saved)
        << std::oct << "saved as " << (info.st_mode & 0777) << ", wanted " << c.saved;
  }

  WriteBytes("linked.dat", kOld);
  std::filesystem::create_hard_link("linked.dat", "second-name.dat");
  ASSERT_EQ(Write("linked.dat", kNew), 0);
  EXPECT_EQ(ReadBytes("linked.dat"), kNew);
  EXPECT_EQ(ReadBytes("second-name.dat"), kOld);
}

// Temporaries a crash left are removed by the file's next save once they are
// stale; a fresh one may be another copy of the game saving right now.
TEST_F(KitTest, ASaveRemovesOnlyStaleTemporariesOfItsOwnFile) {
  struct Case {
    std::string name;
    int minutes_old;
    bool removed;
  };
  const Case cases[] = {
      {"クリア.dat.virello-save.4321.0", 60, true},
      {"クリア.dat.virello-save.4321.17", 11, true},
      {"クリア.dat.tmp", 60, true},  // what earlier builds wrote through
      {"クリア.dat.virello-save.4322.0", 0, false},
      {"クリア.dat.virello-save.4323.0", 9, false},
      {"other.dat.virello-save.4321.0", 60, false},
      {"クリア.dat.virello-save.notes", 60, false},
      {"クリア.dat.bak", 60, false},
  };
  const std::vector<unsigned char> stale(5000, 'x');
  for (const Case& c : cases) {
    WriteBytes(c.name, stale);
    std::filesystem::last_write_time(c.name, std::filesystem::file_time_type::clock::now() -
                                                 std::chrono::minutes(c.minutes_old));
  }
  ASSERT_EQ(Write("クリア.dat", kNew), 0);
  EXPECT_EQ(ReadBytes("クリア.dat"), kNew);
  for (const Case& c : cases) {
    EXPECT_EQ(std::filesystem::exists(c.name), !c.removed) << c.name;
    if (!c.removed) {
      EXPECT_EQ(ReadBytes(c.name), stale) << c.name;
    }
  }
}

// Whatever stands at a temporary name, a link above all, is never opened: the
// save takes another name and the link's target stays as it was.
TEST_F(KitTest, AtomicWriteNeverWritesThroughALinkAtATemporaryName) {
  const std::vector<unsigned char> victim = {'k', 'e', 'e', 'p'};
  WriteBytes("victim.dat", victim);
  const std::string links[] = {"save.dat.virello-save." + std::to_string(getpid()) + ".0",
                               "save.dat.tmp"};
  for (const std::string& link : links) std::filesystem::create_symlink("victim.dat", link);
  ASSERT_EQ(Write("save.dat", kNew), 0);
  EXPECT_EQ(ReadBytes("save.dat"), kNew);
  EXPECT_FALSE(std::filesystem::is_symlink("save.dat"));
  EXPECT_EQ(ReadBytes("victim.dat"), victim);
  for (const std::string& link : links) EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
  EXPECT_EQ(FolderEntries(), (std::set<std::string>{"save.dat", "victim.dat", links[0], links[1]}));
}

// Two copies of the game saving one file over and over: a reader only ever finds
// one of the files whole, never an empty or mixed one, and no temporary is left.
TEST_F(KitTest, CopiesSavingOneFileAtOnceNeverLeaveAnEmptyOrMixedFile) {
  const std::vector<unsigned char> first(3000, 'a');
  const std::vector<unsigned char> second(5000, 'b');
  ASSERT_EQ(Write("save.dat", first), 0);
  std::vector<pid_t> copies;
  for (const auto* bytes : {&first, &second, &first, &second}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failures = 0;
      for (int i = 0; i < 300; ++i) failures += Write("save.dat", *bytes) != 0 ? 1 : 0;
      _exit(failures == 0 ? 0 : 1);
    }
    copies.push_back(pid);
  }
  int odd_reads = 0;
  int running = static_cast<int>(copies.size());
  while (running > 0) {
    const std::vector<unsigned char> seen = ReadBytes("save.dat");
    odd_reads += seen != first && seen != second ? 1 : 0;
    running = 0;
    for (pid_t& pid : copies) {
      int status = 0;
      if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
        pid = 0;
      }
      running += pid > 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(odd_reads, 0);
  const std::vector<unsigned char> last = ReadBytes("save.dat");
  EXPECT_TRUE(last == first || last == second);
  EXPECT_EQ(FolderEntries(), (std::set<std::string>{"save.dat"}));
}

TEST_F(KitTest, FailedWritesKeepTheOldFileAndLogWhy) {
  ASSERT_EQ(Write("save.dat", kOld), 0);
  for (int fault_after : {0, 3, static_cast<int>(kNew.size()) - 1}) {
    SCOPED_TRACE(fault_after);
    ProbeFailNextWrite(fault_after);
    EXPECT_EQ(Write("save.dat", kNew), -1);
    EXPECT_EQ(ReadBytes("save.dat"), kOld);
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"save.dat", "Log.txt"}));
    EXPECT_EQ(LastLogLine(), "save.dat: cannot save: " + std::string(std::strerror(ENOSPC)) +
                                 "; the old file is kept");
  }
  // The fault is spent: the next write goes through.
  EXPECT_EQ(Write("save.dat", kNew), 0);
  EXPECT_EQ(ReadBytes("save.dat"), kNew);

  struct Refused {
    std::string path;
    int error;
  };
  std::filesystem::create_directory("folder.dat");
  const Refused refused[] = {{"no_such_folder/save.dat", ENOENT}, {"folder.dat", EISDIR}};
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.path);
    const size_t lines_before = ReadLogLines().size();
    EXPECT_EQ(Write(r.path, kNew), -1);
    const std::vector<std::string> lines = ReadLogLines();
    ASSERT_EQ(lines.size(), lines_before + 1);
    EXPECT_EQ(lines.back().rfind(r.path + ": cannot save: ", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find(std::strerror(r.error)), std::string::npos) << lines.back();
  }
  EXPECT_TRUE(std::filesystem::is_directory("folder.dat"));
  EXPECT_EQ(FolderEntries(), (std::set<std::string>{"save.dat", "Log.txt", "folder.dat"}));
  EXPECT_EQ(WriteFileAtomically("save.dat", nullptr, 4), -1);
  EXPECT_EQ(WriteFileAtomically("save.dat", kNew.data(), -1), -1);
  EXPECT_EQ(ReadBytes("save.dat"), kNew);
}

// A data file that is a symbolic link keeps pointing at the player's file: the save
// replaces the file the link names (through a chain of links, a relative one taken
// from its own folder), with its temporary beside that file, and the file keeps its
// permissions; a link to nothing yet makes the file as a plain save does. Of what
// lies beside the file, the save removes only the game's own stale temporaries: a
// "NAME.tmp" there is the player's.
TEST_F(KitTest, ASaveThroughALinkReplacesTheFileItNames) {
  namespace fs = std::filesystem;
  ASSERT_EQ(Write("plain.dat", kNew), 0);
  const fs::perms new_file_permissions = fs::status("plain.dat").permissions();
  const fs::perms player_permissions = fs::perms::owner_read | fs::perms::owner_write;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it names
    std::string file;
    bool file_exists;
  };
  const Case cases[] = {
      {"relative", {{"save.dat", "saves/real.dat"}}, "saves/real.dat", true},
      {"absolute", {{"save.dat", (folder_ / "saves/real.dat").string()}}, "saves/real.dat", true},
      {"a chain",
       {{"save.dat", "links/hop.dat"}, {"links/hop.dat", "../saves/real.dat"}},
       "saves/real.dat",
       true},
      {"to nothing yet", {{"save.dat", "saves/new.dat"}}, "saves/new.dat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* folder : {"saves", "links"}) {
      fs::remove_all(folder);
      fs::create_directory(folder);
    }
    fs::remove("save.dat");
    if (c.file_exists) {
      WriteBytes(c.file, kOld);
      fs::permissions(c.file, player_permissions, fs::perm_options::replace);
    }
    // A temporary a crash left beside the file is its own, and goes.
    const std::string stale = c.file + ".virello-save.1.0";
    const std::string players = c.file + ".tmp";
    for (const std::string& name : {stale, players}) {
      WriteBytes(name, kOld);
      fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::minutes(60));
    }
    for (const auto& [link, target] : c.links) fs::create_symlink(target, link);

    ASSERT_EQ(Write("save.dat", kNew), 0);
    EXPECT_TRUE(fs::is_symlink("save.dat"));
    EXPECT_EQ(ReadBytes(c.file), kNew);
    EXPECT_EQ(fs::status(c.file).permissions(),
              c.file_exists ? player_permissions : new_file_permissions);
    std::set<std::string> beside_the_file;
    for (const auto& e : fs::directory_iterator("saves")) {
      beside_the_file.insert("saves/" + e.path().filename().string());
    }
    EXPECT_EQ(beside_the_file, (std::set<std::string>{c.file, players}));
    EXPECT_EQ(ReadBytes(players), kOld);
  }

  // A chain that never ends, and a link to a named pipe, are not saved through.
  fs::create_symlink("loop-b.dat", "loop-a.dat");
  fs::create_symlink("loop-a.dat", "loop-b.dat");
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  fs::create_symlink("pipe", "pipe-link.dat");
  struct Refused {
    std::string path;
    std::string reason;
  };
  const Refused refused[] = {{"loop-a.dat", std::strerror(ELOOP)},
                             {"pipe-link.dat", "the link leads to no regular file"}};
  for (const Refused& r : refused) {
    EXPECT_EQ(Write(r.path, kNew), -1);
    EXPECT_EQ(LastLogLine(), r.path + ": cannot save: " + r.reason + "; the old file is kept");
  }
  EXPECT_TRUE(fs::is_fifo("pipe"));
}

// "Log.txt" is opened like every other file: a named pipe there is refused, never
// waited on. Where the log cannot be written the line goes to standard error, so a
// failed save never passes without a word.
TEST_F(KitTest, ALineTheLogCannotTakeGoesToStandardError) {
  enum Blocker { kFolder, kPipe, kFull };
  const std::pair<const char*, Blocker> cases[] = {
      {"a folder", kFolder}, {"a named pipe", kPipe}, {"a full disk", kFull}};
  const std::vector<unsigned char> log_so_far(200, 'x');
  for (const auto& [what, blocker] : cases) {
    SCOPED_TRACE(what);
    std::filesystem::remove_all("Log.txt");
    if (blocker == kFolder) std::filesystem::create_directory("Log.txt");
    if (blocker == kPipe) {
      ASSERT_EQ(mkfifo("Log.txt", 0644), 0);
    }
    if (blocker == kFull) WriteBytes("Log.txt", log_so_far);
    const int status = RunInChildWithin(30, [&] {
      const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err < 0 || ::dup2(err, 2) < 0) return 1;
      if (blocker == kFull) {
        // Files stop growing at the log's size: the log takes no more.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {log_so_far.size(), log_so_far.size()};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
      }
      ProbeFailNextWrite(0);
      return Write("save.dat", kNew) == -1 ? 0 : 3;
    });
    EXPECT_EQ(status, 0) << (status < 0 ? "the log line never returned" : "");
    const std::string line =
        "save.dat: cannot save: " + std::string(std::strerror(ENOSPC)) + "; the old file is kept\n";
    const std::vector<unsigned char> said = ReadBytes("stderr.txt");
    EXPECT_EQ(std::string(said.begin(), said.end()), line);
    if (blocker == kFull) {
      EXPECT_EQ(ReadBytes("Log.txt"), log_so_far);
    }
  }
}

// A data file is read only when it is a regular file; a folder or a named pipe in
// its place is refused at once (a pipe without a writer would otherwise wait
// forever) and logged, and so is a picture's or a sound's file. Unlike a missing
// file, a refused one is kept from that run's saves.
TEST_F(KitTest, OnlyRegularFilesAreRead) {
  WriteBytes("data.dat", kNew);
  WriteBytes("empty.dat", {});
  std::filesystem::create_directory("folder.dat");
  ASSERT_EQ(mkfifo("pipe.dat", 0644), 0);
  ASSERT_EQ(mkfifo("pipe.png", 0644), 0);
  std::filesystem::create_directory("folder.png");
  ASSERT_EQ(mkfifo("pipe.ogg", 0644), 0);
  std::filesystem::create_directory("folder.ogg");

  struct Case {
    const char* path;
    int capacity;
    int expected;
    const char* logged;  // nullptr: nothing logged
  };
  const Case cases[] = {
      {"data.dat", 100, static_cast<int>(kNew.size()), nullptr},
      {"data.dat", 3, 3, nullptr},
      {"empty.dat", 100, 0, nullptr},
      {"missing.dat", 100, -1, nullptr},
      {"folder.dat", 100, -1, "folder.dat: not read: is a folder"},
      {"pipe.dat", 100, -1, "pipe.dat: not read: not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const size_t lines_before = ReadLogLines().size();
    std::vector<unsigned char> out(c.capacity, 0xEE);
    const int status = RunInChildWithin(30, [&] {
      const int got = ReadDataFile(c.path, out.data(), c.capacity);
      if (got != c.expected) return 1;
      return got > 0 && !std::equal(out.begin(), out.begin() + got, kNew.begin()) ? 2 : 0;
    });
    EXPECT_EQ(status, 0) << (status < 0 ? "the read did not return" : "wrong bytes or count");
    const std::vector<std::string> lines = ReadLogLines();
    EXPECT_EQ(lines.size(), lines_before + (c.logged ? 1 : 0));
    if (c.logged && !lines.empty()) {
      EXPECT_EQ(lines.back(), c.logged);
    }
  }

  // Pictures and sounds are refused the same way, and say why.
  struct Asset {
    const char* path;
    bool sound;
    const char* logged;
  };
  const Asset assets[] = {{"folder.png", false, "folder.png: is a folder"},
                          {"pipe.png", false, "pipe.png: not a regular file"},
                          {"folder.ogg", true, "folder.ogg: is a folder"},
                          {"pipe.ogg", true, "pipe.ogg: not a regular file"}};
  for (const Asset& asset : assets) {
    SCOPED_TRACE(asset.path);
    const int status = RunInChildWithin(30, [&] {
      const int handle = asset.sound ? LoadSoundFile(asset.path, 3) : LoadImageFile(asset.path);
      return handle == -1 ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << (status < 0 ? "the load did not return" : "the load did not fail");
    EXPECT_EQ(LastLogLine(), asset.logged);
  }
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
