// A new game end to end through the headless runner: the checked-in script to
// the first play frame (the title fade-in, "start", the opening story skipped
// page by page with RETURN), with state dumps put in along the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/game_fixture.h"
#include "support/runner.h"

namespace {

// The script with "state NAME" put in right after frame N for each (N, NAME),
// given in order of N. An idle that spans N is cut in two there; a keys line
// of several frames cannot be cut without changing the run, so a dump inside
// one fails the test.
std::string WithStatesAfterFrames(const std::string& script,
                                  const std::vector<std::pair<int, std::string>>& dumps) {
  std::istringstream lines(script);
  std::string out;
  size_t next = 0;
  int frame = 0;
  auto put_dumps_up_to = [&](int last_frame) {
    for (; next < dumps.size() && dumps[next].first <= last_frame; ++next) {
      if (dumps[next].first < last_frame) ADD_FAILURE() << dumps[next].second << " inside keys";
      out += "state " + dumps[next].second + "\n";
    }
  };
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (w.size() == 2 && w[0] == "idle") {
      for (int left = std::stoi(w[1]); left > 0;) {
        const int part =
            next < dumps.size() ? std::clamp(dumps[next].first - frame, 1, left) : left;
        out += "idle " + std::to_string(part) + "\n";
        frame += part;
        left -= part;
        put_dumps_up_to(frame);
      }
      continue;
    }
    out += line + "\n";
    if (!w.empty() && w[0] == "keys") {
      const std::string& last = w.back();
      frame += last.size() > 1 && (last[0] == 'x' || last[0] == 'X') && std::isdigit(last[1])
                   ? std::stoi(last.substr(1))
                   : 1;
      put_dumps_up_to(frame);
    }
  }
  EXPECT_EQ(next, dumps.size()) << "a dump after the script's last frame";
  return out;
}

TEST(RunnerScenario, StartSkipsTheOpeningWithReturnIntoPlutosFirstFrame) {
  ScratchDir dir;
  dir.LinkGeneratedAssets();
  const std::string script =
      WithStatesAfterFrames(ScriptToFirstPlayFrame(), {{255, "menu.json"},
                                                       {256, "opening.json"},
                                                       {344, "second_page.json"},
                                                       {517, "last_frame_of_opening.json"}}) +
      "state play.json\n";
  ASSERT_EQ(RunHeadless(dir.path(), script).exit_code, 0) << script;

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
