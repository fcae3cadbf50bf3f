// The earth's population counter in play: a step every 60 frames, in the
// cycle 3, 2, 2, 3, 2, 2, 2 carried over from visit to visit, and its ten
// digits in the info panel. The catch-up with the calendar is the stage
// start's (tested there).
#include "game/play/population.h"

#include <gtest/gtest.h>

#include <vector>

#include "distinct_handles.h"
#include "game/core/frame_loop.h"
#include "game/play/stage_start.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"

namespace {

int64_t Count(const Game& g) {
  return int64_t{g.play.pop_high} * 1000000 + g.play.pop_low;
}

TEST(PopulationTick, RisesByThreeTwoTwoThreeTwoTwoTwoAtEverySixtiethFrame) {
  Game g{};
  g.play.pop_high = kStartPopHigh;
  g.play.pop_low = kStartPopLow;
  std::vector<int64_t> rises;
  int64_t last = Count(g);
  for (int frame = 1; frame <= 60 * 9; ++frame) {
    TickPopulation(g);
    if (Count(g) != last) {
      EXPECT_EQ(frame % 60, 0) << frame;
      rises.push_back(Count(g) - last);
      last = Count(g);
    }
  }
  EXPECT_EQ(rises, (std::vector<int64_t>{3, 2, 2, 3, 2, 2, 2, 3, 2}));
  EXPECT_EQ(g.play.pop_tick_count, 9);
  EXPECT_EQ(g.play.pop_tick_frames, 0);
}

TEST(PopulationTick, CarriesIntoTheMillionsAtOnce) {
  struct Case {
    int tick_count;  // chooses the step: 0 gives 3, 1 gives 2
    int64_t low_before;
    int32_t high_after, low_after;
  };
  const Case cases[] = {{0, 999998, 7026, 1}, {1, 999998, 7026, 0}, {1, 999997, 7025, 999999}};
  for (const Case& c : cases) {
    Game g{};
    g.play.pop_high = 7025;
    g.play.pop_low = static_cast<int32_t>(c.low_before);
    g.play.pop_tick_count = c.tick_count;
    g.play.pop_tick_frames = 59;
    TickPopulation(g);
    EXPECT_EQ(g.play.pop_high, c.high_after) << c.low_before;
    EXPECT_EQ(g.play.pop_low, c.low_after) << c.low_before;
  }
}

// The ten digits right to left from x 615, y 430: the low six with leading
// zeros, then the lowest four of the millions.
TEST(PopulationDigits, TenMiniDigitsEightPixelsApart) {
  struct Case {
    int32_t high, low;
    const char* digits;
  };
  const Case cases[] = {{7026, 14450, "7026014450"},
                        {7025, 816964, "7025816964"},
                        {12345, 7, "2345000007"},
                        {0, 0, "0000000000"}};
  ScratchDir dir;
  HeadlessKit kit;
  Game g{};
  StartGame(g);
  GiveDistinctHandles(g);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    g.play.pop_high = c.high;
    g.play.pop_low = c.low;
    ProbeClearJournals();
    DrawPopulation(g);
    const std::vector<DrawCall>& calls = ProbeDrawJournal();
    ASSERT_EQ(calls.size(), 10u);
    for (int i = 0; i < 10; ++i) {
      const DrawCall& call = calls[static_cast<size_t>(9 - i)];
      const int digit = c.digits[i] - '0';
      EXPECT_EQ(call.op, DrawOp::At);
      EXPECT_EQ(call.handle, g.assets.digits_mini[digit]) << i;
      EXPECT_EQ(call.x, 543 + 8 * i);
      EXPECT_EQ(call.y, 430);
      EXPECT_EQ(call.use_alpha, 1);
    }
  }
}

// On the earth the play update ticks the counter in every frame, whatever the
// ball does; the phase of the tick and the place in the cycle carry over from
// one visit to the next, so the first rise of a visit may come early.
TEST(PopulationTick, TicksOnTheEarthThroughTheFrameLoopAndCarriesOverVisits) {
  ScratchDir dir;
  HeadlessKit kit;
  Game g{};
  StartGame(g);
  StartNewGame(g);
  g.play.pop_tick_frames = 50;
  g.play.pop_tick_count = 3;
  g.stage_no = 8;
  StartNextStage(g);
  g.scene = kScenePlay;
  g.play.cells[0] = 3;
  const int64_t at_start = Count(g);
  kit.Idle(70);
  ASSERT_TRUE(RunFrames(g, 9));
  EXPECT_EQ(Count(g), at_start);
  ASSERT_TRUE(RunFrames(g, 1));
  EXPECT_EQ(Count(g), at_start + 3) << "the fourth step of the cycle, ten frames in";
  ASSERT_TRUE(RunFrames(g, 60));
  EXPECT_EQ(Count(g), at_start + 5);
  EXPECT_EQ(g.play.pop_tick_count, 5);

  // Another stage does not tick it.
  g.stage_no = 9;
  StartNextStage(g);
  kit.Idle(120);
  ASSERT_TRUE(RunFrames(g, 120));
  EXPECT_EQ(g.play.pop_tick_count, 5);
}

}  // namespace
