// The headless runner's own contract: its commands, its errors, its endings.
#include "support/runner.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/game_fixture.h"

namespace {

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
  const char* const bad_lines[] = {"keys",   "keys NOSUCHKEY", "idle", "idle -3",
                                   "idle 0", "jump 3",         "shot", "state a.json b.json"};
  for (const char* line : bad_lines) {
    SCOPED_TRACE(line);
    ScratchDir dir;
    const RunnerResult r = RunHeadless(dir.path(), std::string("idle 1\n") + line + "\nidle 1\n");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.errors.find(":2:"), std::string::npos) << r.errors << " should name line 2";
    EXPECT_FALSE(FileExists(dir.path() + "/Log.txt")) << "nothing ran";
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
