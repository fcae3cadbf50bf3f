// The stage rules: the timed bonus block, the sun's flip, moons1's order,
// moons3's wandering target, moons5's waves and moons6's count, each with its
// timer or counter, and the places in the play frame where they run.
#include "game/play/stage_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/play/collision.h"
#include "game/play/layouts.h"
#include "game/play/play_scene.h"
#include "play_fixture.h"

namespace {

class StageRulesTest : public PlayTest {
 protected:
  void ClearGrid() {
    for (int32_t& cell : g.play.cells) cell = 0;
  }
  int CountCells(int32_t value) const {
    return static_cast<int>(std::count(std::begin(g.play.cells), std::end(g.play.cells), value));
  }
  // A play frame with the ball resting or flying harmlessly in the open field.
  void PlayFrame() {
    HoldKeys({});
    // Putting a flying ball back at (300, 300), rising by 3, each frame keeps it away from blocks
    // and the paddle, so only the stage rules change the grid.
    if (g.play.ball_state == 2) PlaceBall(300, 300, 0, -3);
    UpdatePlay(g);
  }
};

TEST_F(StageRulesTest, TheTimedBonusBlockComesOnceInItsDueSecondIntoAnEmptyCell) {
  struct Case {
    const char* what;
    int cell_value, time_s, placed_before;
    bool placed;
  };
  // Each case changes one condition of the due case. A time of 300 frames matches only time_s 5 (5
  // × 60 = 300). Cell 30 must hold 0 and bonus_block_placed must be 0. Then the cell becomes 101
  // and the flag becomes 1.
  const Case cases[] = {
      {"due and empty", 0, 5, 0, true},
      {"a second early", 0, 4, 0, false},
      {"a second late", 0, 6, 0, false},
      {"the cell holds a block", 2, 5, 0, false},
      {"the cell holds an unbreakable block", -1, 5, 0, false},
      {"the cell is an earth counting cell", 150, 5, 0, false},
      {"already placed on this stage", 0, 5, 1, false},
  };
  for (const Case& c : cases) {
    ClearGrid();
    g.play.bonus_block_time = 300;
    g.play.bonus_block_cell = 30;
    g.play.bonus_block_placed = c.placed_before;
    g.play.cells[30] = c.cell_value;
    PlaceTimedBonusBlock(g, c.time_s);
    EXPECT_EQ(g.play.cells[30], c.placed ? 101 : c.cell_value) << c.what;
    EXPECT_EQ(g.play.bonus_block_placed, c.placed ? 1 : c.placed_before) << c.what;
  }
  // A bonus stage has none: its time is -1, which no second times 60 equals.
  ClearGrid();
  g.play.bonus_block_time = -1;
  g.play.bonus_block_placed = 0;
  for (int t = 0; t < 200; ++t) PlaceTimedBonusBlock(g, t);
  EXPECT_EQ(CountCells(101), 0);
}

TEST_F(StageRulesTest, TheTimedBonusBlockLivesFromItsDueSecondForFiveSeconds) {
  Play& p = g.play;
  ClearGrid();
  p.cells[0] = 1;  // a block elsewhere keeps the stage open
  p.bonus_block_time = 300;
  p.bonus_block_cell = 40;
  p.bonus_block_placed = 0;
  p.ball_state = 2;
  // Two frames short of 300, so the placement lands in the second frame below.
  p.play_frames = 298;
  // Play frames as the loop runs them: the update, then the drawing's placement.
  auto frame = [&] {
    PlayFrame();
    // play_frames / 60 truncates: 299 gives 4 and 300 gives 5, so the block appears in the very
    // frame the clock reaches 300.
    PlaceTimedBonusBlock(g, p.play_frames / 60);
  };
  frame();
  EXPECT_EQ(p.play_frames, 299);
  EXPECT_EQ(p.cells[40], 0);
  frame();
  EXPECT_EQ(p.play_frames, 300);
  EXPECT_EQ(p.cells[40], 101) << "placed in the frame the clock reaches 300";
  while (p.play_frames < 599) frame();
  EXPECT_EQ(p.cells[40], 101);
  frame();  // the block loop found 599: still live
  EXPECT_EQ(p.play_frames, 600);
  EXPECT_EQ(p.cells[40], 101);
  frame();  // it found 600: gone untested
  EXPECT_EQ(p.cells[40], 0);
  // The flag stays 1 after removal, so the placement call cannot bring the block back.
  EXPECT_EQ(p.bonus_block_placed, 1);
}

TEST_F(StageRulesTest, AnExpiredBlockLingersUntilTheBallFliesAgain) {
  Play& p = g.play;
  ClearGrid();
  p.cells[0] = 1;
  p.cells[40] = 101;
  p.bonus_block_time = 300;
  // 700 is well past 300 + 300, so the block is already overdue when the test starts.
  p.play_frames = 700;
  p.ball_state = 0;
  PlayFrame();
  EXPECT_EQ(p.cells[40], 101);
  // Only a flying ball (state 2) lets the expiry check run.
  p.ball_state = 2;
  PlayFrame();
  EXPECT_EQ(p.cells[40], 0);
}

TEST_F(StageRulesTest, TheSunFlipsEvery240FramesHoldingSizesAt4) {
  Play& p = g.play;
  ClearGrid();
  const int32_t before[] = {3, -2, -5, 101, 100, 1, -1, 0, 4, -4, 2};
  // Each value is held to a size of 4 and then negated: -5 gives 4, 101 and 100 give -4, 4 gives
  // -4, and 0 stays 0.
  const int32_t after[] = {-3, 2, 4, -4, -4, -1, 1, 0, -4, 4, -2};
  std::copy(std::begin(before), std::end(before), p.cells);
  p.sun_flip_frames = 0;
  // The first 239 calls only count; the 240th flips the cells and resets the counter to 0.
  for (int frame = 1; frame < 240; ++frame) FlipSunCells(g);
  EXPECT_EQ(p.sun_flip_frames, 239);
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), p.cells));
  FlipSunCells(g);
  EXPECT_EQ(p.sun_flip_frames, 0);
  EXPECT_TRUE(std::equal(std::begin(after), std::end(after), p.cells));
}

TEST_F(StageRulesTest, TheSunsTimerRunsInEveryPlayFrameAndKeepsItsPhaseAcrossStages) {
  Play& p = g.play;
  g.stage_no = 11;
  PrepareStageGrid(g, 11, 0);
  p.ball_state = 0;  // resting: the rule runs all the same
  p.sun_flip_frames = 0;
  for (int frame = 0; frame < 100; ++frame) PlayFrame();
  EXPECT_EQ(p.sun_flip_frames, 100);
  // Another stage in between leaves the timer alone.
  g.stage_no = 1;
  // While another stage plays, the timer holds at 100, so back on the sun it needs 140 more frames
  // to reach 240.
  for (int frame = 0; frame < 50; ++frame) PlayFrame();
  EXPECT_EQ(p.sun_flip_frames, 100);
  g.stage_no = 11;
  // This is the first nonzero cell of the sun layout, watched to see the flip negate it.
  const int block = static_cast<int>(
      std::find_if(p.cells, p.cells + kCellCount, [](int32_t v) { return v != 0; }) - p.cells);
  ASSERT_LT(block, kCellCount);
  const int32_t value = p.cells[block];
  int flips_at = -1;
  for (int frame = 1; frame <= 140 && flips_at < 0; ++frame) {
    PlayFrame();
    if (p.sun_flip_frames == 0) flips_at = frame;
  }
  EXPECT_EQ(flips_at, 140);
  EXPECT_EQ(p.cells[block], -value);
}

class MoonOrderTest : public StageRulesTest {
 protected:
  void SetUp() override {
    StageRulesTest::SetUp();
    g.stage_no = 21;
    PrepareStageGrid(g, 21, 0);
  }
  // Exactly the three moons 11, 12 and 13 and nothing else.
  void ExpectDealtAgain(const char* what) {
    EXPECT_EQ(CountCells(11), 1) << what;
    EXPECT_EQ(CountCells(12), 1) << what;
    EXPECT_EQ(CountCells(13), 1) << what;
    EXPECT_EQ(CountCells(0), kCellCount - 3) << what;
    // A deal also clears the three order flags and the error flag, so the next attempt starts with
    // no moon met.
    EXPECT_EQ(g.play.moon_order[0] + g.play.moon_order[1] + g.play.moon_order[2], 0) << what;
    EXPECT_EQ(g.play.moon_order_error, 0) << what;
  }
};

TEST_F(MoonOrderTest, MeetingTheMoonsInOrderWins) {
  Play& p = g.play;
  ASSERT_EQ(CountCells(11) + CountCells(12) + CountCells(13), 3);
  // A hit takes 10 off a moon; meet 11, 12 and 13 in that order.
  for (int32_t moon : {11, 12, 13}) {
    *std::find(p.cells, p.cells + kCellCount, moon) = moon - 10;
    EXPECT_EQ(CheckMoonOrder(g), moon == 13) << moon;
  }
}

TEST_F(MoonOrderTest, AWrongOrderDealsTheMoonsAgainInNewPlaces) {
  struct Case {
    const char* what;
    int32_t first_moon, first_value, second_moon, second_value;
  };
  // The second hit of each case breaks the order. In the last case, moon 1 is already met as 1, is
  // hit again and drops to -9, which is refused too.
  const Case cases[] = {
      {"moon 2 first", 12, 2, 12, 2},
      {"moon 3 after moon 1 only", 11, 1, 13, 3},
      {"moon 1 met twice", 11, 1, 1, -9},
  };
  Play& p = g.play;
  for (const Case& c : cases) {
    PrepareStageGrid(g, 21, 0);
    for (int32_t& flag : p.moon_order) flag = 0;
    *std::find(p.cells, p.cells + kCellCount, c.first_moon) = c.first_value;
    CheckMoonOrder(g);
    *std::find(p.cells, p.cells + kCellCount, c.second_moon) = c.second_value;
    EXPECT_FALSE(CheckMoonOrder(g)) << c.what;
    ExpectDealtAgain(c.what);
  }
}

TEST_F(MoonOrderTest, TwoMoonsMetInOneFrameCountInIndexOrder) {
  ClearGrid();
  g.play.cells[5] = 2;  // moon 2, in a lower cell than moon 1
  g.play.cells[20] = 1;
  // CheckMoonOrder walks the cells by index, so the 2 in cell 5 is seen before the 1 in cell 20
  // and counts as out of order.
  EXPECT_FALSE(CheckMoonOrder(g));
  ExpectDealtAgain("moon 2 scanned before moon 1");

  ClearGrid();
  g.play.cells[5] = 1;
  g.play.cells[20] = 2;
  g.play.cells[30] = 3;
  // Scanned in index order, 1, 2 and 3 complete the sequence in a single call.
  EXPECT_TRUE(CheckMoonOrder(g)) << "all three in index order in one frame";
}

TEST_F(MoonOrderTest, AWonOrderEmptiesTheGridInTheFlyingFrame) {
  Play& p = g.play;
  // Moons 1 and 2 are already met, so turning 13 into 3 completes the order.
  p.moon_order[0] = p.moon_order[1] = 1;
  *std::find(p.cells, p.cells + kCellCount, 13) = 3;
  p.ball_state = 2;
  PlayFrame();
  EXPECT_EQ(CountCells(0), kCellCount);
  EXPECT_TRUE(GridCleared(g));
}

TEST_F(StageRulesTest, TheFlyingFrameHooksWaitWhileTheBallRests) {
  g.stage_no = 21;
  ClearGrid();
  g.play.cells[30] = 2;  // a wrong order, not yet seen
  g.play.ball_state = 0;
  PlayFrame();
  // With the ball resting, the wrong order goes unchecked.
  EXPECT_EQ(g.play.cells[30], 2);
  g.play.ball_state = 2;
  PlayFrame();
  // The flying frame sees the wrong order, and the re-deal puts moon 12 back as 12.
  EXPECT_EQ(CountCells(2), 0);
  EXPECT_EQ(CountCells(12), 1);
}

class WanderTest : public StageRulesTest {
 protected:
  void SetUp() override {
    StageRulesTest::SetUp();
    g.stage_no = 23;
    PrepareStageGrid(g, 23, 0);
    g.play.wander_frames = 0;
  }
};

TEST_F(WanderTest, TheTargetWandersEvery181FramesToAHiddenCell) {
  Play& p = g.play;
  ASSERT_EQ(CountCells(1), 1);
  // -1 marks the hidden cells the target can move to; the test needs more than one of them.
  const int hidden = CountCells(-1);
  ASSERT_GT(hidden, 1);
  // Cells the ball hit hold -2 and never become the target.
  int hit_cells = 0;
  for (int32_t& cell : p.cells) {
    // Exactly two -1 cells are left, so together with the old target there are three places the
    // target can land.
    if (cell == -1 && hit_cells < hidden - 2) {
      cell = -2;
      ++hit_cells;
    }
  }
  bool moved = false;
  for (int wander = 0; wander < 40; ++wander) {
    const int target = static_cast<int>(std::find(p.cells, p.cells + kCellCount, 1) - p.cells);
    // Calls 1 to 180 only count; the 181st moves the target and resets the timer to 0.
    for (int frame = 1; frame <= 180; ++frame) MoveActiveCell(g);
    EXPECT_EQ(p.wander_frames, 180);
    EXPECT_EQ(p.cells[target], 1) << "nothing before the 181st frame";
    MoveActiveCell(g);
    EXPECT_EQ(p.wander_frames, 0);
    EXPECT_EQ(CountCells(1), 1);
    EXPECT_EQ(CountCells(-2), hit_cells);
    EXPECT_EQ(p.cells[p.active_cell], 1);
    // The old target is hidden before the draw and can be drawn again, so one wander may stay put;
    // at least one of the 40 must move.
    moved = moved || p.active_cell != target;
  }
  EXPECT_TRUE(moved);
}

TEST_F(WanderTest, WithNothingToWanderToTheGridStaysHiddenAndTheTimerRestarts) {
  Play& p = g.play;
  ClearGrid();
  // Neither -2 nor -3 is a place to wander to, so the draw finds nothing.
  p.cells[3] = -2;
  p.cells[4] = -3;
  p.wander_frames = 180;
  MoveActiveCell(g);
  EXPECT_EQ(p.wander_frames, 0);
  EXPECT_EQ(p.cells[3], -2);
  EXPECT_EQ(p.cells[4], -3);
  EXPECT_EQ(CountCells(0), kCellCount - 2);

  // The broken target's hiding still happens; nothing else is left to find.
  ClearGrid();
  p.cells[9] = 1;
  p.wander_frames = 180;
  MoveActiveCell(g);
  EXPECT_EQ(p.cells[9], 1) << "hidden, then found again as the only -1";
}

TEST_F(WanderTest, TheWanderRunsEveryPlayFrameWhateverTheBallDoes) {
  g.play.ball_state = 0;
  g.play.end_counter = 12;  // a lost ball waiting
  for (int frame = 0; frame < 100; ++frame) PlayFrame();
  // The timer advanced in every one of the 100 frames, even with the ball resting and a lost ball
  // pending.
  EXPECT_EQ(g.play.wander_frames, 100);
}

class MoonWaveTest : public StageRulesTest {
 protected:
  void SetUp() override {
    StageRulesTest::SetUp();
    g.stage_no = 25;
    PrepareStageGrid(g, 25, 0);
    g.play.moon_waves = 0;
  }
};

TEST_F(MoonWaveTest, HittingTheThreeDealsANewWaveAndTheSeventhDealWins) {
  Play& p = g.play;
  // The wave rule acts only on a 2, the mark left by hitting the 3.
  EXPECT_FALSE(NextMoonWave(g)) << "no 2: nothing happens";
  EXPECT_EQ(p.moon_waves, 0);
  // In each wave the 3 is hit. NextMoonWave counts the wave, deals a new 3 and up to six 1s onto
  // an emptied grid, and returns true on the seventh wave.
  for (int wave = 1; wave <= 7; ++wave) {
    int32_t* three = std::find(p.cells, p.cells + kCellCount, 3);
    ASSERT_NE(three, p.cells + kCellCount);
    *three = 2;
    const bool won = NextMoonWave(g);
    EXPECT_EQ(won, wave == 7) << wave;
    EXPECT_EQ(p.moon_waves, wave);
    EXPECT_EQ(CountCells(3), 1) << wave;
    EXPECT_LE(CountCells(1), 6) << wave;
    EXPECT_EQ(CountCells(3) + CountCells(1) + CountCells(0), kCellCount) << wave;
  }
}

TEST_F(MoonWaveTest, AWavesOnesNeverTakeTheCellOfItsThree) {
  Play& p = g.play;
  // Many deals, so that some of the six draws land on the new 3 and are lost.
  for (int deal = 0; deal < 200; ++deal) {
    *std::find(p.cells, p.cells + kCellCount, 3) = 2;
    // Resetting the wave count keeps every deal well short of the seventh.
    p.moon_waves = 0;
    NextMoonWave(g);
    ASSERT_EQ(CountCells(3), 1) << deal;
  }
}

TEST_F(MoonWaveTest, BreakingTheOnesWinsNothingButTheSeventhWaveEmptiesTheGrid) {
  Play& p = g.play;
  for (int32_t& cell : p.cells) {
    // Breaking every 1 still leaves the 3, so the grid does not count as cleared.
    if (cell == 1) cell = 0;
  }
  p.ball_state = 2;
  PlayFrame();
  EXPECT_FALSE(GridCleared(g));
  // With six waves counted, hitting the 3 makes the seventh, and the flying frame empties the
  // grid.
  p.moon_waves = 6;
  *std::find(p.cells, p.cells + kCellCount, 3) = 2;
  PlayFrame();
  EXPECT_EQ(CountCells(0), kCellCount);
}

TEST_F(StageRulesTest, Moons6IsWonWhenTwoThreesHaveBeenHitOnce) {
  struct Case {
    const char* what;
    int twos, count_before;
    bool wiped;
    int count_after;
  };
  // count_after is count_before plus twos, and reaching 2 wipes the whole grid. For example, 1 + 1
  // = 2 wipes every cell, while 0 + 1 = 1 only turns the lone 2 into 0.
  const Case cases[] = {
      {"both threes hit in one frame", 2, 0, true, 2},
      {"the second three hit", 1, 1, true, 2},
      {"the first of two", 1, 0, false, 1},
      {"no new hit", 0, 1, false, 1},
  };
  for (const Case& c : cases) {
    for (int32_t& cell : g.play.cells) cell = 1;
    for (int i = 0; i < c.twos; ++i) g.play.cells[10 + i] = 2;
    g.play.moons6_count = c.count_before;
    RemoveStage27Twos(g);
    EXPECT_EQ(g.play.moons6_count, c.count_after) << c.what;
    // Every 2 is removed in each case, so a hit three is counted only once.
    EXPECT_EQ(CountCells(2), 0) << c.what;
    EXPECT_EQ(CountCells(0), c.wiped ? kCellCount : c.twos) << c.what;
  }
}

TEST_F(StageRulesTest, AHitIsSeenByTheStageHookOnlyInTheNextFlyingFrame) {
  struct Case {
    const char* what;
    int stage;
    int32_t target;  // cell 9's value; the hit leaves 2 in it
  };
  const Case cases[] = {
      {"moons1: moon 2 met first", 21, 12},
      {"moons5: the 3 of the wave", 25, 3},
      {"moons6: a 3", 27, 3},
  };
  for (const Case& c : cases) {
    ClearGrid();
    g.stage_no = c.stage;
    g.play.cells[9] = c.target;
    if (c.stage == 21) {
      // Moons 1 and 3 stay unmet here, so the 2 in cell 9 reads as moon 2 met first; for the other
      // stages, a 1 in cell 60 keeps the grid from being empty.
      g.play.cells[40] = 11;
      g.play.cells[50] = 13;
    } else {
      g.play.cells[60] = 1;
    }
    for (int32_t& flag : g.play.moon_order) flag = 0;
    g.play.moon_waves = 0;
    g.play.moons6_count = 0;
    g.play.ball_state = 2;
    // Rising into cell 9's top half: the hook has run before the ball moves.
    HoldKeys({});
    // The ball at (210, 45), rising by 3, enters cell 9 during this frame.
    PlaceBall(210, 45, 0, -3);
    UpdatePlay(g);
    EXPECT_EQ(g.play.cells[9], 2) << c.what;
    // Neither counter moved, because the hooks ran before the ball struck.
    EXPECT_EQ(g.play.moon_waves + g.play.moons6_count, 0) << c.what;
    // In the next flying frame the hook finds the 2: moons1 deals again, moons5 deals its next
    // wave and moons6 counts the hit and clears it.
    PlayFrame();
    EXPECT_EQ(CountCells(2), 0) << c.what;
    EXPECT_NE(g.play.cells[9], 2) << c.what;
  }
  // The last case, moons6, counted its single hit.
  EXPECT_EQ(g.play.moons6_count, 1);
}

TEST_F(StageRulesTest, Moons6RunsBeforeTheBallMovesInAFlyingFrame) {
  g.stage_no = 27;
  for (int32_t& cell : g.play.cells) cell = 1;
  // Two 2s with a count of 0 reach 2 in one call, so the wipe lands in this same frame.
  g.play.cells[3] = 2;
  g.play.cells[4] = 2;
  g.play.moons6_count = 0;
  g.play.ball_state = 2;
  PlayFrame();
  EXPECT_TRUE(GridCleared(g));
  EXPECT_EQ(g.play.moons6_count, 2);
}

}  // namespace
