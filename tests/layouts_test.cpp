// The starting grids: the fixed layouts, the asteroid belt's choice by
// retries, stage 27's random moons, and the test that a grid is cleared.
#include "game/play/layouts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/game_fixture.h"

namespace {

int CountValue(const int32_t (&cells)[kCellCount], int32_t value) {
  return static_cast<int>(std::count(std::begin(cells), std::end(cells), value));
}

bool SameCells(const int32_t (&a)[kCellCount], const int32_t (&b)[kCellCount]) {
  return std::equal(std::begin(a), std::end(a), std::begin(b));
}

// Leaves a value the layouts never hold in every cell, to see what is written.
void FillWithMarker(Game& g, int32_t marker) {
  for (int32_t& cell : g.play.cells) cell = marker;
}

TEST(Layouts, PlutoIsTwentySixTwosAndEveryCopyReplacesTheWholeGrid) {
  Game g{};
  FillWithMarker(g, 77);
  PrepareStageGrid(g, 1, 0);
  EXPECT_EQ(CountValue(g.play.cells, 2), 26);
  EXPECT_EQ(CountValue(g.play.cells, 0), 46);
  const int32_t top_row[8] = {0, 2, 2, 2, 2, 2, 0, 0};
  EXPECT_TRUE(std::equal(top_row, top_row + 8, g.play.cells));
}

TEST(Layouts, TheLettersOfTheLayoutsBecomeTheirValues) {
  struct Case {
    int stage;
    int row;
    int32_t values[8];
  };
  const Case cases[] = {
      {8, 3, {3, 0, 150, -1, -1, 150, 0, 3}},  // earth: counting cells and unbreakables
      {11, 4, {2, 0, -3, 2, 2, -3, 0, 2}},     // sun: the deepest unbreakables
      {11, 3, {1, 0, -2, 3, 3, -2, 0, 1}},
      {21, 1, {0, 13, 0, 0, 0, 0, 0, 0}},  // moons1: the three moons
      {21, 3, {0, 0, 0, 0, 0, 0, 12, 0}},
      {21, 6, {0, 0, 0, 11, 0, 0, 0, 0}},
      {28, 0, {10, 0, 0, 0, 0, 0, 0, 0}},  // moon: its size in cell 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " row " << c.row);
    Game g{};
    PrepareStageGrid(g, c.stage, 0);
    EXPECT_TRUE(std::equal(c.values, c.values + 8, g.play.cells + 8 * c.row));
  }
}

// Every fixed layout by what it holds: a mistyped character changes at least
// one of these sums, and two characters swapped change the weighted sum.
TEST(Layouts, EachLayoutHoldsItsBlocksHitPointsAndUnbreakables) {
  struct Case {
    int stage;
    int retries;
    int blocks;          // cells from 1 to 99
    int hit_points;      // their values added up
    int unbreakables;    // negative cells
    int counting_cells;  // the earth's 150s
    int weighted;        // every cell's value times its index, added up
  };
  const Case cases[] = {
      {1, 0, 26, 52, 0, 0, 1858},   {2, 0, 34, 68, 0, 0, 2254},   {3, 0, 30, 68, 0, 0, 2363},
      {4, 0, 21, 43, 0, 0, 1430},   {5, 0, 32, 67, 0, 0, 2264},   {6, 0, 24, 106, 0, 0, 3667},
      {6, 6, 22, 88, 0, 0, 3124},   {6, 11, 26, 104, 0, 0, 3804}, {6, 16, 21, 84, 0, 0, 2988},
      {6, 21, 28, 112, 0, 0, 4040}, {6, 26, 25, 100, 0, 0, 3632}, {6, 31, 24, 96, 0, 0, 3792},
      {6, 36, 25, 100, 0, 0, 3892}, {6, 41, 22, 88, 0, 0, 2940},  {6, 46, 26, 104, 0, 0, 3692},
      {6, 51, 26, 104, 0, 0, 3692}, {6, 56, 18, 72, 0, 0, 2556},  {6, 61, 28, 112, 0, 0, 3656},
      {7, 0, 21, 42, 0, 0, 1392},   {8, 0, 34, 98, 6, 4, 24566},  {9, 0, 24, 72, 0, 0, 2556},
      {10, 0, 24, 72, 0, 0, 2652},  {11, 0, 28, 60, 10, 0, 1555}, {21, 0, 3, 36, 0, 0, 1038},
      {22, 0, 13, 39, 0, 0, 1419},  {23, 0, 1, 1, 26, 0, -1036},  {24, 0, 53, 53, 0, 0, 1855},
      {25, 0, 7, 9, 0, 0, 270},     {28, 0, 1, 10, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " retries " << c.retries);
    Game g{};
    PrepareStageGrid(g, c.stage, c.retries);
    int blocks = 0;
    int hit_points = 0;
    int unbreakables = 0;
    int weighted = 0;
    for (int i = 0; i < kCellCount; ++i) weighted += i * g.play.cells[i];
    for (int32_t value : g.play.cells) {
      if (!CountsAsEmpty(value)) {
        ++blocks;
        hit_points += value;
      }
      unbreakables += value < 0 ? 1 : 0;
    }
    EXPECT_EQ(blocks, c.blocks);
    EXPECT_EQ(hit_points, c.hit_points);
    EXPECT_EQ(unbreakables, c.unbreakables);
    EXPECT_EQ(CountValue(g.play.cells, 150), c.counting_cells);
    EXPECT_EQ(weighted, c.weighted);
  }
}

TEST(Layouts, EveryStageWithALayoutHasBlocksToBreak) {
  for (int stage : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 21, 22, 23, 24, 25, 28}) {
    SCOPED_TRACE(stage);
    ASSERT_NE(StageLayoutFor(stage), nullptr);
    Game g{};
    PrepareStageGrid(g, stage, 0);
    EXPECT_FALSE(GridCleared(g));
  }
  for (int stage : {0, 6, 12, 26, 27, 29, -3}) EXPECT_EQ(StageLayoutFor(stage), nullptr);
}

TEST(Layouts, TheAsteroidBeltsLayoutFollowsTheRetries) {
  struct Case {
    int retries;
    int band;  // 0 the base layout, 1 for 6-10 retries ... 12 for 61 or more
  };
  const Case cases[] = {{0, 0},   {1, 0},   {6, 1},   {10, 1},  {11, 2},
                        {59, 11}, {60, 11}, {61, 12}, {200, 12}};
  const StageLayout* bands[13];
  bands[0] = AsteroidLayoutFor(0);
  for (int band = 1; band <= 12; ++band) bands[band] = AsteroidLayoutFor(1 + 5 * band);
  for (int i = 0; i < 13; ++i) {
    for (int j = i + 1; j < 13; ++j) EXPECT_NE(bands[i], bands[j]) << i << " " << j;
  }
  // The base layout holds the hidden blocks that show only once hit.
  Game base{};
  PrepareStageGrid(base, 6, 1);
  EXPECT_EQ(CountValue(base.play.cells, 5), 16);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.retries);
    Game g{};
    FillWithMarker(g, 77);
    PrepareStageGrid(g, 6, c.retries);
    EXPECT_EQ(AsteroidLayoutFor(c.retries), bands[c.band]);
    EXPECT_TRUE(SameCells(g.play.cells, bands[c.band]->cells));
  }
}

// From 2 to 5 retries the belt is random, and the cells at multiples of the
// retry count keep what the stage before left.
TEST(Layouts, TheAsteroidBeltsRandomFillKeepsTheMultiplesOfTheRetries) {
  HeadlessKit kit;
  for (int retries = 2; retries <= 5; ++retries) {
    SCOPED_TRACE(retries);
    EXPECT_EQ(AsteroidLayoutFor(retries), nullptr);
    Game g{};
    FillWithMarker(g, 77);
    PrepareStageGrid(g, 6, retries);
    int kept = 0;
    for (int i = 0; i < kCellCount; ++i) {
      if (i % retries == 0) {
        EXPECT_EQ(g.play.cells[i], 77) << "cell " << i;
        ++kept;
      } else {
        EXPECT_GE(g.play.cells[i], 0) << "cell " << i;
        EXPECT_LE(g.play.cells[i], 4) << "cell " << i;
      }
    }
    EXPECT_EQ(kept, (kCellCount + retries - 1) / retries);
  }
}

TEST(Layouts, StageTwentySevenIsOnesWithOneOrTwoThrees) {
  HeadlessKit kit;
  bool saw_single = false;
  bool saw_pair = false;
  for (int round = 0; round < 400; ++round) {
    Game g{};
    FillWithMarker(g, 77);
    PrepareStageGrid(g, 27, 0);
    const int threes = CountValue(g.play.cells, 3);
    ASSERT_TRUE(threes == 1 || threes == 2);
    ASSERT_EQ(CountValue(g.play.cells, 1), kCellCount - threes);
    saw_single = saw_single || threes == 1;
    saw_pair = saw_pair || threes == 2;
  }
  EXPECT_TRUE(saw_pair);
  // Two draws from 72 cells coincide one time in 72; 400 rounds see it almost surely.
  EXPECT_TRUE(saw_single);
}

TEST(Layouts, AStageWithoutAGridGetsTwosBetweenTheMultiplesOfItsNumber) {
  Game g{};
  PrepareStageGrid(g, 12, 0);
  for (int i = 0; i < kCellCount; ++i) EXPECT_EQ(g.play.cells[i], i % 12 == 0 ? 0 : 2) << i;
  PrepareStageGrid(g, 0, 0);
  EXPECT_EQ(g.play.cells[0], 0);
  EXPECT_EQ(CountValue(g.play.cells, 2), kCellCount - 1);
}

TEST(Layouts, OnlyValuesFromOneTo99HoldAStageOpen) {
  for (int32_t value : {0, -1, -5, -100, 100, 101, 149, 150}) EXPECT_TRUE(CountsAsEmpty(value));
  for (int32_t value : {1, 2, 3, 4, 5, 10, 13, 99}) EXPECT_FALSE(CountsAsEmpty(value));

  Game g{};
  const int32_t emptyish[] = {0, -5, 100, 101, 149, 150};
  for (int i = 0; i < kCellCount; ++i) g.play.cells[i] = emptyish[i % 6];
  EXPECT_TRUE(GridCleared(g));
  g.play.cells[40] = 99;
  EXPECT_FALSE(GridCleared(g));
}

TEST(Layouts, TheEarthEndsOnlyWhenItsBreakableBlocksAreGone) {
  Game g{};
  PrepareStageGrid(g, 8, 0);
  EXPECT_EQ(CountValue(g.play.cells, 150), 4);
  EXPECT_EQ(CountValue(g.play.cells, -1), 6);
  for (int32_t& cell : g.play.cells) {
    if (cell == 3) cell = 0;
  }
  EXPECT_FALSE(GridCleared(g)) << "the two 1s remain";
  for (int32_t& cell : g.play.cells) {
    if (cell == 1) cell = 0;
  }
  EXPECT_TRUE(GridCleared(g));
}

TEST(Layouts, TheMoonStageEndsOnlyWhenTheMoonIsGone) {
  Game g{};
  PrepareStageGrid(g, 28, 0);
  for (int size = 10; size >= 1; --size) {
    g.play.cells[0] = size;
    EXPECT_FALSE(GridCleared(g)) << size;
  }
  g.play.cells[0] = 0;
  EXPECT_TRUE(GridCleared(g));
}

}  // namespace
