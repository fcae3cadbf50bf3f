// A new game end to end through the headless runner: the title fade-in, "start",
// the opening story skipped page by page with RETURN, and the first frame of play.
#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"
#include "support/runner.h"

namespace {

// Each page: RETURN lifts it to full alpha, a second press ends its hold, and
// the fade-out always takes its 85 frames (the first of them is the press).
constexpr const char* kNewGameScript = R"(# the title fades in for 255 frames
idle 255
state menu.json
keys RETURN
state opening.json
idle 1
keys RETURN
idle 1
keys RETURN
idle 84
state second_page.json
keys RETURN
idle 1
keys RETURN
idle 84
keys RETURN
idle 1
keys RETURN
idle 83
state last_frame_of_opening.json
idle 1
state play.json
)";

TEST(RunnerScenario, StartSkipsTheOpeningWithReturnIntoPlutosFirstFrame) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  ASSERT_EQ(RunHeadless(dir.path(), kNewGameScript).exit_code, 0);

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
