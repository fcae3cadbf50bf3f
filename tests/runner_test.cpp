// The headless runner's own contract: its commands, its errors, its endings.
#include "support/runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <string_view>

#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& path) {
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  if (bytes.size() < 24) return {0, 0};
  auto be32 = [&](size_t at) {
    return bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
  };
  return {be32(16), be32(20)};
}

TEST(Runner, RunsEveryCommandAndWritesShotsAndStates) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  const RunnerResult r = RunHeadless(dir.path(),
                                     "# the title fades in; keys are ignored meanwhile\n"
                                     "keys RETURN\n"
                                     "keys right down x3   # two keys for three frames\n"
                                     "idle 5\n"
                                     "shot fade.png\n"
                                     "state fade.json\n",
                                     "--seed 7 --clock 1331224000");
  ASSERT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(PngSize(dir.path() + "/fade.png"), (std::pair<int, int>{640, 480}));
  const std::string state = ReadText(dir.path() + "/fade.json");
  EXPECT_EQ(JsonInt(state, "frame"), 9);
  EXPECT_EQ(JsonInt(state, "scene"), 0);
  EXPECT_EQ(JsonInt(state, "fade_a"), 18);
  EXPECT_EQ(JsonArray(state, "settings"), "7,8,6,8,1");
  EXPECT_NE(state.find("\"ranking\": [{\"name\": \"q.v.t\", \"score\": 35000, \"stage\": 9}"),
            std::string::npos);
  EXPECT_NE(state.find("\"ball_speed\": 6,"), std::string::npos);
}

TEST(Runner, AMalformedLineExitsWithTwoAndItsLineNumber) {
  struct BadLine {
    std::string_view line;
    const char* says;
  };
  const BadLine bad_lines[] = {
      {"keys", "at least one key"},
      {"keys NOSUCHKEY", "unknown key \"NOSUCHKEY\""},
      {"keys RIGHT x0", "frame count \"x0\""},
      {"keys RIGHT x99999999", "frame count \"x99999999\""},
      {"idle", "frame count"},
      {"idle -3", "frame count"},
      {"idle 0", "frame count"},
      {"jump 3", "unknown command"},
      {"shot", "one file name"},
      {"state a.json b.json", "one file name"},
      // Taken whole, a NUL would cut the file name short.
      {"shot a\0b.png"sv, "NUL"},
      {"state a\0b.json"sv, "NUL"},
  };
  for (const BadLine& bad : bad_lines) {
    SCOPED_TRACE(bad.line);
    ScratchDir dir;
    const RunnerResult r =
        RunHeadless(dir.path(), "idle 1\n" + std::string(bad.line) + "\nidle 1\n");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.errors.find(":2:"), std::string::npos) << r.errors << " should name line 2";
    EXPECT_NE(r.errors.find(bad.says), std::string::npos) << r.errors;
    EXPECT_FALSE(FileExists(dir.path() + "/Log.txt")) << "nothing ran";
    EXPECT_FALSE(FileExists(dir.path() + "/a")) << "nothing written";
  }
}

// A value that is not a whole number in its range is refused before anything
// runs, naming the argument and the value, instead of being read as far as it
// makes sense (as seed 0, say). The script has 10 frames.
TEST(Runner, BadArgumentsExitWithTwoAndNameTheArgumentAndValue) {
  struct BadArgs {
    const char* args;
    const char* says;
  };
  const BadArgs bad_args[] = {
      {"--seed abc", "--seed \"abc\" is not a whole number from 0 to 4294967295"},
      {"--seed 12x", "--seed \"12x\""},
      {"--seed -1", "--seed \"-1\""},
      {"--seed 4294967296", "--seed \"4294967296\""},
      {"--seed ''", "--seed \"\""},
      {"--clock xyz", "--clock \"xyz\" is not a whole number from 0 to 253402300799"},
      {"--clock 1700000000.5", "--clock \"1700000000.5\""},
      {"--clock ' 17'", "--clock \" 17\""},
      {"--clock 253402300800", "--clock \"253402300800\""},
      {"--clock 99999999999999999999", "--clock \"99999999999999999999\""},
      {"--cpu-frames 0", "--cpu-frames \"0\""},
      {"--cpu-frames 11", "--cpu-frames 11 is more than the 10 frames of the script"},
      {"--speed 3", "unknown argument \"--speed\""},
      {"--seed", "--seed needs a value"},
  };
  for (const BadArgs& bad : bad_args) {
    SCOPED_TRACE(bad.args);
    ScratchDir dir;
    const RunnerResult r = RunHeadless(dir.path(), "idle 10\n", bad.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.errors.find(bad.says), std::string::npos) << r.errors;
    EXPECT_FALSE(FileExists(dir.path() + "/Log.txt")) << "nothing ran";
  }
  ScratchDir dir;
  EXPECT_EQ(RunHeadless(dir.path(), "idle 1\n", "--seed 4294967295 --clock 253402300799").exit_code,
            0)
      << "the largest values are taken";
}

// On request the runner prints the CPU time of the script's last frames alone,
// which a benchmark divides by their count: no start-up, no shut-down.
TEST(Runner, PrintsTheCpuTimeOfTheLastFramesWhenAsked) {
  ScratchDir dir;
  const RunnerResult asked = RunHeadless(dir.path(), "idle 6\nkeys RETURN x4\n", "--cpu-frames 5");
  ASSERT_EQ(asked.exit_code, 0) << asked.errors;
  EXPECT_TRUE(std::regex_match(asked.output,
                               std::regex("cpu seconds of the last 5 frames: [0-9]+\\.[0-9]{6}\n")))
      << asked.output;
  const RunnerResult not_asked = RunHeadless(dir.path(), "idle 6\nkeys RETURN x4\n");
  EXPECT_EQ(not_asked.output, "");
}

// A script that is not a regular file of a sane size is refused before
// anything runs: a folder would run nothing, /dev/zero would fill the memory
// and a named pipe would wait for a writer forever.
TEST(Runner, AScriptThatIsNoRegularFileOrTooLargeIsRefused) {
  ScratchDir scripts;
  fs::create_directory(scripts.path() + "/folder");
  ASSERT_EQ(mkfifo((scripts.path() + "/pipe").c_str(), 0600), 0);
  std::ofstream(scripts.path() + "/huge.txt").close();
  fs::resize_file(scripts.path() + "/huge.txt", 16 * 1024 * 1024 + 1);
  const std::string paths[] = {scripts.path() + "/folder", "/dev/zero", scripts.path() + "/pipe",
                               scripts.path() + "/huge.txt"};
  for (const std::string& script : paths) {
    SCOPED_TRACE(script);
    ScratchDir root;
    const RunnerResult r =
        RunHeadlessWith(root.path(), "--root \"" + root.path() + "\" --script \"" + script + "\"");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.errors.find("cannot read script"), std::string::npos) << r.errors;
    EXPECT_FALSE(FileExists(root.path() + "/Log.txt")) << "nothing ran";
  }
}

// A shot or state dump that cannot be written (no such folder, a full disk)
// ends the run there with exit code 3 and names the line, so a script never
// reports success over a missing picture.
TEST(Runner, AShotOrStateThatCannotBeWrittenEndsTheRunWithThree) {
  struct Write {
    const char* line;
    bool full_disk;
    const char* why;
  };
  const Write writes[] = {{"shot missing/a.png", false, "No such file or directory"},
                          {"state missing/a.json", false, "No such file or directory"},
                          {"shot full.png", true, "File too large"},
                          {"state full.json", true, "File too large"}};
  for (const Write& write : writes) {
    SCOPED_TRACE(write.line);
    ScratchDir dir;
    // Without the pictures the game would fill a full disk's log with their names.
    dir.LinkGeneratedAssets();
    const std::string script = "idle 1\n" + std::string(write.line) + "\nstate after.json\n";
    const RunnerResult r = write.full_disk ? RunHeadlessOnFullDisk(dir.path(), script)
                                           : RunHeadless(dir.path(), script);
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.errors.find(":2: cannot write"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find(write.why), std::string::npos) << r.errors;
    EXPECT_FALSE(FileExists(dir.path() + "/after.json")) << "the run stops at the failure";
  }
}

// Runs the script while `pipe` waits for a reader. A runner that would wait for
// one forever is given one after a while, so that it ends, writes into it and
// fails its test by its exit code instead of hanging the suite.
RunnerResult RunFreeingAWaitOnThePipe(const std::string& dir, const std::string& script,
                                      const std::string& pipe) {
  std::future<RunnerResult> run =
      std::async(std::launch::async, [&] { return RunHeadless(dir, script); });
  if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    char sink[4096];
    while (run.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
      while (reader >= 0 && ::read(reader, sink, sizeof sink) > 0) {
      }
    }
    if (reader >= 0) ::close(reader);
  }
  return run.get();
}

// Shots and state dumps go only to regular files or new ones. A named pipe with
// no reader would hold the run in its open forever, and a device or a folder is
// no place for them: each is refused as a path that cannot be written is.
TEST(Runner, AShotOrStateOnAPipeADeviceOrAFolderIsRefusedWithThree) {
  const char* const writes[] = {"shot pipe", "state pipe", "state /dev/null", "shot null.png",
                                "state folder"};
  for (const char* write : writes) {
    SCOPED_TRACE(write);
    ScratchDir dir;
    ASSERT_EQ(mkfifo((dir.path() + "/pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", dir.path() + "/null.png");
    fs::create_directory(dir.path() + "/folder");
    const RunnerResult r = RunFreeingAWaitOnThePipe(
        dir.path(), "idle 1\n" + std::string(write) + "\nstate after.json\n", dir.path() + "/pipe");
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.errors.find(":2: cannot write"), std::string::npos) << r.errors;
    EXPECT_FALSE(FileExists(dir.path() + "/after.json")) << "the run stops at the failure";
  }
}

// A regular file already there is written over whole: nothing of a longer old
// file is left after the new dump.
TEST(Runner, AStateOverAnOldFileReplacesAllOfIt) {
  ScratchDir dir;
  WriteFileBytes(dir.path() + "/old.json", std::vector<unsigned char>(100000, 'x'));
  const RunnerResult r = RunHeadless(dir.path(), "idle 1\nstate old.json\nstate new.json\n");
  ASSERT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(ReadText(dir.path() + "/old.json"), ReadText(dir.path() + "/new.json"));
}

TEST(Runner, EndsCleanlyWhenTheScriptRunsOutOrTheGameQuits) {
  {
    ScratchDir dir;
    EXPECT_EQ(RunHeadless(dir.path(), "keys SPACE x2\n").exit_code, 0);
    EXPECT_EQ(RunHeadless(dir.path(), "# nothing at all\n").exit_code, 0);
    EXPECT_FALSE(FileExists(dir.path() + "/クリア.dat")) << "running out is a closed window";
  }
  {
    // Through the menu to "quit": the game ends and the rest of the script is never read.
    ScratchDir dir;
    dir.LinkGeneratedAssets();
    const RunnerResult r = RunHeadless(dir.path(),
                                       "idle 255\n"
                                       "keys DOWN\nidle 1\nkeys DOWN\nidle 1\n"
                                       "keys DOWN\nidle 1\nkeys DOWN\nidle 1\n"
                                       "keys RETURN\n"
                                       "state after_quit.json\n");
    EXPECT_EQ(r.exit_code, 0) << r.errors;
    EXPECT_EQ(ReadFileBytes(dir.path() + "/クリア.dat").size(), 80u);
    EXPECT_FALSE(FileExists(dir.path() + "/after_quit.json"));
  }
}

}  // namespace
