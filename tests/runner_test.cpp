// The headless runner's own contract: its commands, its errors, its endings.
#include "support/runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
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
  const char* const writes[] = {"shot missing/a.png", "state missing/a.json", "shot full.png",
                                "state /dev/full"};
  for (const char* write : writes) {
    SCOPED_TRACE(write);
    ScratchDir dir;
    fs::create_symlink("/dev/full", dir.path() + "/full.png");
    const RunnerResult r =
        RunHeadless(dir.path(), "idle 1\n" + std::string(write) + "\nstate after.json\n");
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.errors.find(":2: cannot write"), std::string::npos) << r.errors;
    EXPECT_FALSE(FileExists(dir.path() + "/after.json")) << "the run stops at the failure";
  }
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
