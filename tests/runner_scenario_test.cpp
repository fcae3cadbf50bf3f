// A new game end to end through the headless runner: the checked-in script to
// the first play frame (the title fade-in, "start", the opening story skipped
// page by page with RETURN), with state dumps put in along the way.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/runner.h"

namespace {

// tools/scripts/to_first_play_frame.txt with a state dump after frames 255,
// 256, 344, 517 and 518.
constexpr const char* kToFirstPlayFrameWithStates = R"(idle 255
state menu.json
keys RETURN
state opening.json
idle 1
keys RETURN       # the first page
idle 1
keys RETURN
idle 84
state second_page.json
keys RETURN       # the second page
idle 1
keys RETURN
idle 84
keys RETURN       # the third page
idle 1
keys RETURN
idle 83
state last_frame_of_opening.json
idle 1
state play.json
)";

// The commands of a script without its comments, blank lines and state dumps.
std::vector<std::string> CommandsBesidesStates(const std::string& script) {
  std::istringstream lines(script);
  std::vector<std::string> commands;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string command, word;
    while (words >> word) command += (command.empty() ? "" : " ") + word;
    if (!command.empty() && command.rfind("state ", 0) != 0) commands.push_back(command);
  }
  return commands;
}

// The dumps fall where the other tests start: taken out, they leave the shared
// script, frame for frame.
TEST(RunnerScenario, TheScriptWithStatesIsTheSharedOneBesidesThem) {
  EXPECT_EQ(CommandsBesidesStates(kToFirstPlayFrameWithStates),
            CommandsBesidesStates(ScriptToFirstPlayFrame()));
}

TEST(RunnerScenario, StartSkipsTheOpeningWithReturnIntoPlutosFirstFrame) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  ASSERT_EQ(RunHeadless(dir.path(), kToFirstPlayFrameWithStates).exit_code, 0);

  const std::string menu = ReadText(dir.path() + "/menu.json");
  EXPECT_EQ(JsonInt(menu, "scene"), 1);
  EXPECT_EQ(JsonInt(menu, "bgm_playing"), 1) << "the title tune plays";
  EXPECT_EQ(JsonInt(menu, "menu_cursor"), 0);

  const std::string opening = ReadText(dir.path() + "/opening.json");
  EXPECT_EQ(JsonInt(opening, "scene"), 8);
  EXPECT_EQ(JsonInt(opening, "story_part"), 0);
  EXPECT_EQ(JsonInt(opening, "stage_no"), 1);
  EXPECT_EQ(JsonInt(opening, "bgm_playing"), 0) << "the opening is silent";
  EXPECT_EQ(JsonInt(opening, "page_alpha"), 0);

  const std::string second = ReadText(dir.path() + "/second_page.json");
  EXPECT_EQ(JsonInt(second, "page"), 1);
  EXPECT_EQ(JsonInt(second, "page_alpha"), 0);
  EXPECT_EQ(JsonInt(second, "page_timer"), 0);

  const std::string last = ReadText(dir.path() + "/last_frame_of_opening.json");
  EXPECT_EQ(JsonInt(last, "scene"), 8);
  EXPECT_EQ(JsonInt(last, "page"), 2);
  EXPECT_EQ(JsonInt(last, "page_alpha"), 3);

  const std::string play = ReadText(dir.path() + "/play.json");
  EXPECT_EQ(JsonInt(play, "scene"), 2);
  EXPECT_EQ(JsonInt(play, "stage_no"), 1);
  EXPECT_EQ(JsonInt(play, "story_part"), 1) << "the opening has been told";
  EXPECT_EQ(JsonInt(play, "page"), 0);
  EXPECT_EQ(JsonInt(play, "score"), 0);
  EXPECT_EQ(JsonInt(play, "retry_count"), 0);
  EXPECT_EQ(JsonInt(play, "ball_x"), 314);
  EXPECT_EQ(JsonInt(play, "paddle_x"), 295);
  EXPECT_EQ(JsonArray(play, "cells"),
            "0,2,2,2,2,2,0,0,0,2,0,0,0,0,2,0,0,2,0,0,0,0,2,0,0,2,0,0,0,0,2,0,0,2,0,0,0,0,2,0,"
            "0,2,2,2,2,2,0,0,0,2,0,0,0,0,0,0,0,2,0,0,0,0,0,0,0,2,2,2,2,2,2,0")
      << "pluto";
}

}  // namespace
