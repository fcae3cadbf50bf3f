// Which block picture a cell value shows on each stage, the block layer's draws
// through the kit's journal, and the memory list's sample pictures.
#include "game/play/block_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distinct_handles.h"
#include "game/play/layouts.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"

namespace {

// Turns an index into its picture name, so a failure prints a readable name. kNoBlockPicture
// becomes "none", the spelling the tables use. Any other index reads kBlockPictureNames directly,
// so it must lie inside that array.
std::string NameOf(int index) {
  return index == kNoBlockPicture ? "none" : kBlockPictureNames[index];
}

// One table row: the cell value and stage number passed to BlockPictureIndex, and the picture name
// expected back, or "none" for no picture.
struct PictureCase {
  int value;
  int stage;
  const char* picture;
};

// Rows are grouped by the rule they check. Some values appear on several stages to show one value
// drawing on one stage and not on another; value 4, for example, shows on stages 6 and 11 only.
const PictureCase kPictureCases[] = {
    // Kinds never drawn as blocks, on any stage.
    {0, 1, "none"},
    {5, 6, "none"},
    {10, 8, "none"},
    {100, 3, "none"},
    {101, 11, "none"},
    {149, 8, "none"},
    {150, 8, "none"},
    // The plain set where a stage has no picture of its own.
    {1, 1, "block1"},
    {3, 2, "block3"},
    {3, 7, "block3"},
    {2, 12, "block2"},
    {1, 26, "block1"},
    // Each stage's own pictures.
    {2, 2, "02Nep_2"},
    {3, 3, "03Ura_3"},
    {1, 4, "04Sat_1"},
    {2, 5, "05Jup_2"},
    {3, 6, "debris3"},
    {2, 7, "07Mar_2"},
    {1, 8, "08Ear_w1"},
    {3, 9, "09Ven_3"},
    {2, 10, "10Mer_2"},
    {2, 11, "11Sun_2"},
    {1, 21, "01Ura_B1_off"},
    {3, 21, "01Ura_B3_off"},
    {3, 22, "02Nep_B3"},
    {1, 23, "03Ura_B1"},
    {2, 23, "block2"},
    {1, 24, "04Sat_B1"},
    {3, 24, "block3"},
    {1, 25, "05Jup_B2"},
    {2, 25, "block2"},
    {3, 25, "05Jup_B1"},
    {1, 27, "07Mar_B2"},
    {3, 27, "07Mar_B1"},
    {1, 28, "none"},
    {3, 28, "none"},
    // 4 is the belt's uncovered block and the sun's fourth hit point only.
    {4, 6, "debris4"},
    {4, 11, "11Sun_4"},
    {4, 21, "none"},
    {4, 1, "none"},
    // The moons of pluto's bonus stage before they are met.
    {11, 21, "01Ura_B1"},
    {12, 21, "01Ura_B2"},
    {13, 21, "01Ura_B3"},
    {12, 1, "none"},
    // Unbreakable kinds.
    {-1, 1, "block-1"},
    {-1, 11, "11Sun_99"},
    {-2, 11, "11Sun_99"},
    {-1, 23, "03Ura_B2"},
    {-3, 28, "block-1"},
    {-100, 5, "block-1"},
    {14, 2, "block-1"},
    {99, 11, "11Sun_99"},
    {102, 4, "block-1"},
    {148, 23, "03Ura_B2"},
    {151, 7, "block-1"},
};

// Checks the index and the handle together. GiveDistinctHandles gives every picture its own
// handle, so BlockPicture's result can only match one picture. An index of kNoBlockPicture must
// also come back as kNoBlockPicture for the handle.
TEST(BlockPicture, EachValueOnEachStageShowsItsPicture) {
  Game g{};
  GiveDistinctHandles(g);
  for (const PictureCase& c : kPictureCases) {
    // Labels every failure in the loop with its case's value and stage, since the table has many
    // rows.
    SCOPED_TRACE(testing::Message() << "value " << c.value << " stage " << c.stage);
    const int index = BlockPictureIndex(c.value, c.stage);
    EXPECT_EQ(NameOf(index), c.picture);
    const int expected_handle =
        index == kNoBlockPicture ? kNoBlockPicture : g.assets.block_pictures[index];
    EXPECT_EQ(BlockPicture(g, c.value, c.stage), expected_handle);
  }
}

TEST(MemorySamplePicture, EachEntryShowsItsStagesSampleAndTheMoonNone) {
  // Expected names in entry order. The final entry, the seventeenth, has no sample picture.
  const char* const expected[kMemoryEntryCount] = {
      "block2",   "02Nep_2",  "03Ura_3",  "04Sat_3",  "05Jup_3",  "07Mar_2",
      "08Ear_w3", "09Ven_3",  "10Mer_3",  "11Sun_3",  "01Ura_B1", "02Nep_B3",
      "03Ura_B1", "04Sat_B1", "05Jup_B1", "07Mar_B1", "none"};
  Game g{};
  GiveDistinctHandles(g);
  for (int entry = 0; entry < kMemoryEntryCount; ++entry) {
    SCOPED_TRACE(testing::Message() << "entry " << entry);
    const int index = MemorySamplePictureIndex(entry);
    EXPECT_EQ(NameOf(index), expected[entry]);
    // The handle is compared only when a picture exists; the entry without one is checked after
    // the loop.
    if (index != kNoBlockPicture) {
      EXPECT_EQ(MemorySamplePicture(g, entry), g.assets.block_pictures[index]);
    }
  }
  // Entry 16, the last in the list, yields kNoBlockPicture. Entries -1 and 17 lie just outside
  // either end of the list and yield the same.
  EXPECT_EQ(MemorySamplePicture(g, 16), kNoBlockPicture);
  EXPECT_EQ(MemorySamplePicture(g, -1), kNoBlockPicture) << "outside the list";
  EXPECT_EQ(MemorySamplePicture(g, 17), kNoBlockPicture) << "outside the list";
}

// The block layer on a started game whose pictures all have handles of their own.
class BlockLayer : public testing::Test {
 protected:
  // The game is started first, then every picture gets its own handle, so each draw's handle names
  // exactly one picture.
  void SetUp() override {
    StartGame(g);
    GiveDistinctHandles(g);
  }
  // The layer's draws, with the cell each stands on.
  struct Draw {
    int cell;
    std::string picture;
  };
  // Clears the probe journals so only this call's draws are read. Each draw must be a plain At
  // draw with alpha on. A draw is mapped back to a cell by matching its position against cell_x
  // and cell_y, and to a picture by matching its handle. A draw that matches no cell keeps -1; one
  // that matches no picture keeps "?".
  std::vector<Draw> DrawLayer() {
    ProbeClearJournals();
    DrawBlocks(g);
    std::vector<Draw> draws;
    for (const DrawCall& c : ProbeDrawJournal()) {
      EXPECT_EQ(c.op, DrawOp::At);
      EXPECT_EQ(c.use_alpha, 1);
      int cell = -1;
      for (int i = 0; i < kCellCount; ++i) {
        if (g.play.cell_x[i] == c.x && g.play.cell_y[i] == c.y) cell = i;
      }
      std::string picture = "?";
      for (int i = 0; i < kBlockPictureCount; ++i) {
        if (g.assets.block_pictures[i] == c.handle) picture = kBlockPictureNames[i];
      }
      draws.push_back({cell, picture});
    }
    return draws;
  }

  // dir and kit are declared before g, so they are built before the game and destroyed after it.
  ScratchDir dir;
  HeadlessKit kit;
  Game g{};
};

// Cells cycle through 1, 2 and 3 on stage 3. Cell 9, for example, holds 1 + 9 % 3 = 1 and must
// show 03Ura_1. Cell 9's corner is fixed at (200, 52), which pins the layout.
TEST_F(BlockLayer, DrawsEveryCellOnceInIndexOrderAtItsTopLeft) {
  g.stage_no = 3;
  for (int i = 0; i < kCellCount; ++i) g.play.cells[i] = 1 + i % 3;
  const std::vector<Draw> draws = DrawLayer();
  ASSERT_EQ(draws.size(), static_cast<size_t>(kCellCount));
  const char* const uranus[] = {"03Ura_1", "03Ura_2", "03Ura_3"};
  for (int i = 0; i < kCellCount; ++i) {
    EXPECT_EQ(draws[i].cell, i);
    EXPECT_EQ(draws[i].picture, uranus[i % 3]) << "cell " << i;
  }
  EXPECT_EQ(g.play.cell_x[9], 200);
  EXPECT_EQ(g.play.cell_y[9], 52);
}

// The prepared earth grid holds four 150 counting cells. Neither these nor empty cells may be
// drawn, and exactly six draws are block-1.
TEST_F(BlockLayer, TheEarthHidesItsCountingCellsAndShowsItsUnbreakableBlocks) {
  g.stage_no = 8;
  PrepareStageGrid(g, 8, 0);
  int counting_cells = 0;
  for (int v : g.play.cells) counting_cells += v == 150 ? 1 : 0;
  ASSERT_EQ(counting_cells, 4);
  int unbreakable = 0;
  for (const Draw& d : DrawLayer()) {
    ASSERT_GE(d.cell, 0);
    EXPECT_NE(g.play.cells[d.cell], 150);
    EXPECT_NE(g.play.cells[d.cell], 0);
    unbreakable += d.picture == "block-1" ? 1 : 0;
  }
  EXPECT_EQ(unbreakable, 6);
}

// With only cell 20 set, a 5 draws nothing. Lowering the same cell to 4 gives a single debris4
// draw there.
TEST_F(BlockLayer, TheBeltsHiddenBlockShowsOnlyOnceAHitUncoversIt) {
  g.stage_no = 6;
  for (int32_t& v : g.play.cells) v = 0;
  g.play.cells[20] = 5;
  EXPECT_TRUE(DrawLayer().empty());
  g.play.cells[20] = 4;
  const std::vector<Draw> draws = DrawLayer();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].cell, 20);
  EXPECT_EQ(draws[0].picture, "debris4");
}

// Stage 28 draws nothing, both for its prepared grid and with every cell forced to 2.
TEST_F(BlockLayer, TheMoonStageDrawsNoBlockAtAll) {
  g.stage_no = 28;
  PrepareStageGrid(g, 28, 0);
  EXPECT_TRUE(DrawLayer().empty());
  for (int32_t& v : g.play.cells) v = 2;
  EXPECT_TRUE(DrawLayer().empty());
}

}  // namespace
