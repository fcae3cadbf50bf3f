// A new game end to end through the headless runner: the title fade-in, "start",
// the opening story skipped page by page with RETURN, and the first frame of play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/game_fixture.h"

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

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number under `key` in the runner's state JSON, or -9999 when absent.
long long Field(const std::string& json, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\": (-?[0-9]+)"))) return -9999;
  return std::stoll(m[1]);
}

std::string Cells(const std::string& json) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"cells\": \\[([-0-9,]*)\\]"))) return "";
  return m[1];
}

TEST(RunnerScenario, StartSkipsTheOpeningWithReturnIntoPlutosFirstFrame) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  {
    std::ofstream script(dir.path() + "/new_game.txt");
    script << kNewGameScript;
  }
  const std::string command = std::string("\"") + VIRELLO_HEADLESS_BIN + "\" --root \"" +
                              dir.path() + "\" --script \"" + dir.path() + "/new_game.txt\"";
  ASSERT_EQ(std::system(command.c_str()), 0);

  const std::string menu = ReadText(dir.path() + "/menu.json");
  EXPECT_EQ(Field(menu, "scene"), 1);
  EXPECT_EQ(Field(menu, "bgm_playing"), 1) << "the title tune plays";
  EXPECT_EQ(Field(menu, "menu_cursor"), 0);

  const std::string opening = ReadText(dir.path() + "/opening.json");
  EXPECT_EQ(Field(opening, "scene"), 8);
  EXPECT_EQ(Field(opening, "story_part"), 0);
  EXPECT_EQ(Field(opening, "stage_no"), 1);
  EXPECT_EQ(Field(opening, "bgm_playing"), 0) << "the opening is silent";
  EXPECT_EQ(Field(opening, "page_alpha"), 0);

  const std::string second = ReadText(dir.path() + "/second_page.json");
  EXPECT_EQ(Field(second, "page"), 1);
  EXPECT_EQ(Field(second, "page_alpha"), 0);
  EXPECT_EQ(Field(second, "page_timer"), 0);

  const std::string last = ReadText(dir.path() + "/last_frame_of_opening.json");
  EXPECT_EQ(Field(last, "scene"), 8);
  EXPECT_EQ(Field(last, "page"), 2);
  EXPECT_EQ(Field(last, "page_alpha"), 3);

  const std::string play = ReadText(dir.path() + "/play.json");
  EXPECT_EQ(Field(play, "scene"), 2);
  EXPECT_EQ(Field(play, "stage_no"), 1);
  EXPECT_EQ(Field(play, "story_part"), 1) << "the opening has been told";
  EXPECT_EQ(Field(play, "page"), 0);
  EXPECT_EQ(Field(play, "score"), 0);
  EXPECT_EQ(Field(play, "retry_count"), 0);
  EXPECT_EQ(Field(play, "ball_x"), 314);
  EXPECT_EQ(Field(play, "paddle_x"), 295);
  EXPECT_EQ(Cells(play),
            "0,2,2,2,2,2,0,0,0,2,0,0,0,0,2,0,0,2,0,0,0,0,2,0,0,2,0,0,0,0,2,0,0,2,0,0,0,0,2,0,"
            "0,2,2,2,2,2,0,0,0,2,0,0,0,0,0,0,0,2,0,0,0,0,0,0,0,2,2,2,2,2,2,0")
      << "pluto";
}

}  // namespace
