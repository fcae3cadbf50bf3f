// The ball against the cells: which cells it touches, what a hit does to the
// cell and the score, the turn off faces and corners under the frame's limits,
// and the earth's moon.
#include "game/play/collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/play/layouts.h"
#include "game/play/play_scene.h"
#include "play_fixture.h"

namespace {

class CollisionTest : public PlayTest {
 protected:
  // The ball's state after a pass of the block loop.
  struct Ball {
    int x, y;
    double vx, vy;
  };
  Ball BallNow() const { return {g.play.ball_x, g.play.ball_y, g.play.ball_vx, g.play.ball_vy}; }
  void ClearGrid() {
    for (int32_t& cell : g.play.cells) cell = 0;
  }
  // One frame's block loop, with the frame's counters cleared first.
  void OneFrame() {
    Play& p = g.play;
    p.hits_this_frame = p.top_face_hits = p.bottom_face_hits = 0;
    p.left_face_hits = p.right_face_hits = 0;
    CollideBlocks(g);
  }
};

void ExpectBall(const Game& g, int x, int y, double vx, double vy, const char* what) {
  EXPECT_EQ(g.play.ball_x, x) << what;
  EXPECT_EQ(g.play.ball_y, y) << what;
  EXPECT_EQ(g.play.ball_vx, vx) << what;
  EXPECT_EQ(g.play.ball_vy, vy) << what;
}

// Cell 9 (row 1, column 1) has its corner at (200, 52) and its open interior
// at x 201-239, y 53-73.
TEST_F(CollisionTest, AHitNeedsABallCornerStrictlyInsideTheCell) {
  struct Case {
    int x, y;
    bool hits;
  };
  const Case cases[] = {
      {187, 60, false},                                     // right edge on the left border
      {188, 60, true},  {240, 60, false},                   // left edge on the right border
      {239, 60, true},  {210, 39, false},                   // bottom edge on the top border
      {210, 40, true},  {210, 74, false},                   // top edge on the bottom border
      {210, 73, true},  {187, 39, false}, {188, 40, true},  // corner to corner
  };
  for (const Case& c : cases) {
    g.play.ball_x = c.x;
    g.play.ball_y = c.y;
    EXPECT_EQ(BallHitsCell(g, 9), c.hits) << c.x << "," << c.y;
  }
}

TEST_F(CollisionTest, AFaceTurnsTheBallAndPutsItJustOutsideThatFace) {
  struct Case {
    const char* what;
    int x, y;
    double vx, vy;
    int x_after, y_after;
    double vx_after, vy_after;
  };
  const Case cases[] = {
      {"top", 210, 42, 2, 3, 210, 38, 2, -3},
      {"top, whatever the direction", 210, 42, 2, -3, 210, 38, 2, 3},
      {"bottom", 210, 70, -2, -3, 210, 75, -2, 3},
      {"left", 190, 55, 3, 2, 186, 55, -3, 2},
      {"right", 235, 55, -3, 2, 241, 55, 3, 2},
  };
  for (const Case& c : cases) {
    ClearGrid();
    g.play.cells[9] = 3;
    PlaceBall(c.x, c.y, c.vx, c.vy);
    OneFrame();
    ExpectBall(g, c.x_after, c.y_after, c.vx_after, c.vy_after, c.what);
    EXPECT_EQ(g.play.cells[9], 2) << c.what;
  }
}

TEST_F(CollisionTest, CornersTurnTheBallByItsDirectionAndTheOpenNeighbours) {
  struct Case {
    const char* what;
    int above, below, left, right;  // the neighbours of cell 9
    int x, y;
    double vx, vy;
    int x_after, y_after;
    double vx_after, vy_after;
    int hits_after;
  };
  // The ball's bottom-right point in cell 9: (190, 42); its top-left: (235, 70).
  const Case cases[] = {
      {"bottom-right, glancing sideways", 0, 0, 0, 0, 190, 42, 3, -2, 186, 42, -3, -2, 3},
      {"bottom-right, glancing downwards", 0, 0, 0, 0, 190, 42, -3, 2, 190, 38, -3, -2, 3},
      {"bottom-right, head-on, both open", 0, 0, 0, 0, 190, 42, 3, 2, 186, 38, -3, -2, 3},
      {"bottom-right, head-on, side open", 2, 0, 0, 2, 190, 42, 3, 2, 186, 42, -3, 2, 3},
      {"bottom-right, head-on, top open", 0, 2, 2, 0, 190, 42, 3, 2, 190, 38, 3, -2, 3},
      {"bottom-right, head-on, both 1", 1, 0, 1, 2, 190, 42, 3, 2, 190, 42, 3, 2, -2},
      {"bottom-right, moving away", 0, 0, 0, 0, 190, 42, -3, -2, 190, 42, -3, -2, 3},
      {"bottom-right, still sideways", 0, 0, 0, 0, 190, 42, 0, 2, 190, 42, 0, 2, 3},
      {"no open neighbour", 2, 1, 1, 2, 190, 42, 3, 2, 190, 42, 3, 2, 1},
      {"top-left, head-on, both open", 0, 0, 0, 0, 235, 70, -3, -2, 241, 75, 3, 2, 3},
      {"top-left, glancing sideways", 0, 0, 0, 0, 235, 70, -3, 2, 241, 70, 3, 2, 3},
      {"top-left, glancing upwards", 0, 0, 0, 0, 235, 70, 3, -2, 235, 75, 3, 2, 3},
      {"bottom-left, head-on, right open", 2, 2, 2, 0, 235, 42, -3, 2, 241, 42, 3, 2, 3},
      {"bottom-left, glancing", 0, 0, 0, 0, 235, 42, -3, -2, 241, 42, 3, -2, 3},
      {"top-right, head-on, below open", 2, 0, 2, 2, 190, 70, 3, -2, 190, 75, 3, 2, 3},
      {"top-right, glancing", 0, 0, 0, 0, 190, 70, 3, 2, 186, 70, -3, 2, 3},
  };
  for (const Case& c : cases) {
    ClearGrid();
    g.play.cells[9] = 3;
    g.play.cells[1] = c.above;
    g.play.cells[17] = c.below;
    g.play.cells[8] = c.left;
    g.play.cells[10] = c.right;
    PlaceBall(c.x, c.y, c.vx, c.vy);
    // Only cell 9's turn is wanted here: the neighbours the ball also reaches are
    // kept out of the loop by testing the one cell.
    Play& p = g.play;
    p.hits_this_frame = p.top_face_hits = p.bottom_face_hits = 0;
    p.left_face_hits = p.right_face_hits = 0;
    ASSERT_TRUE(BallHitsCell(g, 9)) << c.what;
    ReflectOffCell(g, 9);
    ExpectBall(g, c.x_after, c.y_after, c.vx_after, c.vy_after, c.what);
    EXPECT_EQ(p.hits_this_frame, c.hits_after) << c.what;
  }
}

TEST_F(CollisionTest, OutsideTheGridIsOpenAboveAndBelowAndAWallAtTheSides) {
  struct Case {
    const char* what;
    int cell, x, y;
    double vx, vy;
    int x_after, y_after;
    double vx_after, vy_after;
  };
  // Every cell in the grid holds 2, so only the field outside can be open.
  const Case cases[] = {
      {"cell 0 from above the left wall", 0, 150, 20, 3, 2, 150, 16, 3, -2},
      {"cell 7 from above the right wall", 7, 475, 20, -3, 2, 475, 16, -3, -2},
      {"cell 64 from below the left wall", 64, 150, 223, 3, -2, 150, 229, 3, 2},
      {"cell 71 from below the right wall", 71, 475, 223, -3, -2, 475, 229, -3, 2},
  };
  for (const Case& c : cases) {
    for (int32_t& cell : g.play.cells) cell = 2;
    PlaceBall(c.x, c.y, c.vx, c.vy);
    OneFrame();
    ExpectBall(g, c.x_after, c.y_after, c.vx_after, c.vy_after, c.what);
    EXPECT_EQ(g.play.cells[c.cell], 1) << c.what;
  }
}

TEST_F(CollisionTest, ARowsEndDoesNotSeeTheNextRowAsItsNeighbour) {
  // Head-on into a corner whose side neighbour is the wall; the cell across the
  // wall in the next or previous row is open, and must not turn the ball. Nor
  // is the wall a single-hit block: beside a 1 below it stops every further
  // turn of the frame instead of letting a later cell turn the ball.
  struct Case {
    int cell, across_the_wall, other_open_cell, below, x, y;
    double vx, vy;
  };
  const Case cases[] = {
      {7, 8, 6, 2, 475, 47, -3, -2},  // top-left point in cell 7; open above the grid anyway
      {8, 7, 9, 2, 150, 70, 3, -2},   // top-right point in cell 8; cell 9 lets the rule run
      {7, 8, 6, 1, 475, 47, -3, -2},
      {8, 7, 9, 1, 150, 70, 3, -2},
  };
  for (const Case& c : cases) {
    for (int32_t& cell : g.play.cells) cell = 2;
    g.play.cells[c.across_the_wall] = 0;
    g.play.cells[c.other_open_cell] = 0;
    g.play.cells[c.cell + 8] = c.below;
    PlaceBall(c.x, c.y, c.vx, c.vy);
    g.play.hits_this_frame = 0;
    ASSERT_TRUE(BallHitsCell(g, c.cell));
    ReflectOffCell(g, c.cell);
    ExpectBall(g, c.x, c.y, c.vx, c.vy, "no turn towards the next row");
    EXPECT_EQ(g.play.hits_this_frame, 3) << c.cell << " above " << c.below;
  }
}

TEST_F(CollisionTest, ACornerTurnsTheBallOnlyWhileAtMostOneCellWasHitInTheFrame) {
  struct Case {
    const char* what;
    int hits_before;
    bool turned;
  };
  const Case cases[] = {
      {"the first cell hit", 0, true},
      {"a second cell hit", 1, false},
      {"after a head-on corner between two 1s", -2, true},
  };
  for (const Case& c : cases) {
    ClearGrid();
    g.play.cells[9] = 3;
    // Cell 9's bottom-right point, glancing sideways: vx turns, x goes to 186.
    PlaceBall(190, 42, 3, -2);
    Play& p = g.play;
    p.top_face_hits = p.bottom_face_hits = p.left_face_hits = p.right_face_hits = 0;
    p.hits_this_frame = c.hits_before;
    ReflectOffCell(g, 9);
    if (c.turned) {
      ExpectBall(g, 186, 42, -3, -2, c.what);
      EXPECT_EQ(p.hits_this_frame, 3) << c.what;
    } else {
      ExpectBall(g, 190, 42, 3, -2, c.what);
      EXPECT_EQ(p.hits_this_frame, c.hits_before + 1) << c.what;
    }
  }
}

TEST_F(CollisionTest, EveryPlayFrameStartsWithFreshTurnLimits) {
  struct Case {
    const char* what;
    int hits, top_face;  // as an earlier frame left them
  };
  const Case cases[] = {
      {"the cell count", 3, 0},
      {"the top face's count", 1, 1},
  };
  for (const Case& c : cases) {
    ClearGrid();
    g.play.cells[9] = 3;
    g.play.hits_this_frame = c.hits;
    g.play.top_face_hits = c.top_face;
    HoldKeys({});
    // Falls to (210, 48), into cell 9's top face.
    PlaceBall(210, 45, 0, 3);
    UpdatePlay(g);
    ExpectBall(g, 210, 38, 0, -3, c.what);
  }
}

TEST_F(CollisionTest, HitsScoreBySpeedAndRetriesAndSoundByTheNewValue) {
  struct Case {
    const char* what;
    int stage, retries;
    float speed;
    int value_before, value_after, points;
    int (*sound)(const Game&);
  };
  auto gan = [](const Game& g) { return g.assets.se_gan; };
  auto pin = [](const Game& g) { return g.assets.se_pin; };
  auto samp = [](const Game& g) { return g.assets.se_samp01; };
  auto count0 = [](const Game& g) { return g.assets.se_count[0]; };
  auto count1 = [](const Game& g) { return g.assets.se_count[1]; };
  auto count2 = [](const Game& g) { return g.assets.se_count[2]; };
  const Case cases[] = {
      {"emptied at 6, no retry", 1, 0, 6.0f, 1, 0, 80, gan},
      {"emptied at 6, a retry", 1, 1, 6.0f, 1, 0, 60, gan},
      {"left standing at 6, no retry", 1, 0, 6.0f, 3, 2, 11, pin},
      {"left standing at 6, a retry", 1, 2, 6.0f, 3, 2, 6, pin},
      {"emptied at 5", 1, 0, 5.0f, 1, 0, 70, gan},
      {"left standing at 5, a retry", 1, 1, 5.0f, 2, 1, 5, pin},
      {"emptied after a speed-up: 6.1 in single precision", 1, 1, 6.1f, 1, 0, 60, gan},
      {"left standing at 6.5 rounds up", 1, 1, 6.5f, 2, 1, 7, pin},
      {"unbreakable: no points", 1, 0, 6.0f, -1, -2, 0, pin},
      {"bonus block on pluto", 1, 0, 6.0f, 101, 100, 1988, samp},
      {"bonus block on neptune", 2, 3, 6.0f, 101, 100, 1987, samp},
      {"bonus block on jupiter", 5, 0, 6.0f, 101, 100, 1988, samp},
      {"bonus block on the sun", 11, 0, 6.0f, 101, 100, 1987, samp},
      {"a 100 on a bonus stage", 23, 0, 6.0f, 101, 100, 2012, samp},
      {"moons1 takes 10", 21, 0, 6.0f, 13, 3, 11, pin},
      {"moons1 takes a 2 below 0", 21, 0, 6.0f, 2, -8, 0, pin},
      {"moons2 counts 1", 22, 0, 6.0f, 3, 2, 11, count0},
      {"moons2 counts 2", 22, 0, 6.0f, 2, 1, 11, count1},
      {"moons2 counts 3", 22, 0, 6.0f, 1, 0, 80, count2},
      {"moons2, an unbreakable block", 22, 0, 6.0f, -1, -2, 0, pin},
  };
  for (const Case& c : cases) {
    ClearGrid();
    g.stage_no = c.stage;
    g.retry_count = c.retries;
    g.score = 100;
    g.play.ball_speed = c.speed;
    g.play.play_frames = 0;
    g.play.cells[9] = c.value_before;
    PlaceBall(210, 42, 2, 3);
    ProbeClearJournals();
    OneFrame();
    EXPECT_EQ(g.play.cells[9], c.value_after) << c.what;
    EXPECT_EQ(g.score, 100 + c.points) << c.what;
    EXPECT_EQ(StartedSounds(), std::vector<int>{c.sound(g)}) << c.what;
    EXPECT_EQ(g.play.ball_vy, -3) << c.what << ": every one turns the ball";
  }
}

TEST_F(CollisionTest, TheBonusBlockMarksSaturnsKeywordAndScoresOnce) {
  for (int stage : {4, 5}) {
    ClearGrid();
    g.stage_no = stage;
    g.play.bonus_block_hit = 0;
    g.play.cells[9] = 101;
    g.score = 0;
    PlaceBall(210, 42, 2, 3);
    OneFrame();
    EXPECT_EQ(g.score, stage == 4 ? 1987 : 1988);
    EXPECT_EQ(g.play.bonus_block_hit, stage == 4 ? 1 : 0);
    // Back into it next frame: the 100 is gone before it can be hit again.
    PlaceBall(210, 42, 2, 3);
    OneFrame();
    EXPECT_EQ(g.play.cells[9], 0);
    EXPECT_EQ(g.score, stage == 4 ? 1987 : 1988);
    EXPECT_EQ(g.play.ball_vy, 3) << "nothing turned it";
  }
}

TEST_F(CollisionTest, ATimedBonusBlockPastItsFiveSecondsGoesUntested) {
  struct Case {
    int play_frames;
    int value_after;
  };
  // Due at 300: live while the whole seconds times 60 stay below 600.
  const Case cases[] = {{599, 100}, {600, 0}, {659, 0}};
  for (const Case& c : cases) {
    ClearGrid();
    g.play.bonus_block_time = 300;
    g.play.play_frames = c.play_frames;
    g.play.cells[9] = 101;
    g.score = 0;
    PlaceBall(210, 42, 2, 3);
    OneFrame();
    EXPECT_EQ(g.play.cells[9], c.value_after) << c.play_frames;
    EXPECT_EQ(g.play.ball_vy, c.value_after == 0 ? 3 : -3) << c.play_frames;
  }
}

TEST_F(CollisionTest, TheEarthsCountingCellCountsEachTouchAFrameLaterAndNothingElse) {
  ClearGrid();
  g.stage_no = 8;
  g.play.cells[9] = 150;
  g.play.earth_hits = 0;
  const int touching_frames = 3;
  for (int frame = 0; frame < touching_frames; ++frame) {
    PlaceBall(210, 55, 2, 3);
    OneFrame();
    EXPECT_EQ(g.play.cells[9], 149);
    EXPECT_EQ(g.play.earth_hits, frame);
  }
  PlaceBall(300, 300, 2, 3);
  ProbeClearJournals();
  OneFrame();
  EXPECT_EQ(g.play.earth_hits, 3);
  EXPECT_EQ(g.play.cells[9], 150);
  EXPECT_EQ(g.score, 0);
  EXPECT_TRUE(StartedSounds().empty());
  EXPECT_EQ(g.play.hits_this_frame, 0);
}

TEST_F(CollisionTest, AHitDownToMinus100LosesTheBallSilentlyAndStopsTheLoop) {
  ClearGrid();
  g.play.cells[9] = -99;
  g.play.cells[10] = 3;  // the ball reaches into it too
  // A just-hit bonus block further on clears without the ball, if it is reached.
  g.play.cells[40] = 100;
  PlaceBall(230, 55, 2, 3);
  OneFrame();
  EXPECT_EQ(g.play.cells[9], -1);
  EXPECT_EQ(g.play.cells[10], 3) << "not tested after the ball was lost";
  EXPECT_EQ(g.play.cells[40], 100) << "the loop ended at the lost ball";
  EXPECT_EQ(g.play.ball_x, 320);
  EXPECT_EQ(g.play.ball_y, 1000);
  EXPECT_TRUE(StartedSounds().empty());
  EXPECT_EQ(g.score, 0);
}

TEST_F(CollisionTest, OnMoons4TheBallPassesThroughWhatItHits) {
  ClearGrid();
  g.stage_no = 24;
  g.play.cells[9] = 2;
  g.play.cells[10] = 1;
  PlaceBall(230, 42, 2, 3);
  OneFrame();
  ExpectBall(g, 230, 42, 2, 3, "moons4");
  EXPECT_EQ(g.play.cells[9], 1);
  EXPECT_EQ(g.play.cells[10], 0);
  EXPECT_EQ(g.score, 11 + 80);
  EXPECT_EQ(g.play.hits_this_frame, 0);
}

TEST_F(CollisionTest, RisingIntoTwoCellsTheFirstFaceTurnsItClearOfTheSecond) {
  ClearGrid();
  g.play.cells[9] = 3;
  g.play.cells[10] = 3;
  // Middle column in cell 9, right edge in cell 10, top edge inside the row.
  PlaceBall(230, 70, 2, -3);
  OneFrame();
  ExpectBall(g, 230, 75, 2, 3, "bottom face of cell 9");
  EXPECT_EQ(g.play.cells[9], 2);
  EXPECT_EQ(g.play.cells[10], 3);
  EXPECT_EQ(g.score, 11);
}

TEST_F(CollisionTest, AfterTwoCellsHitInAFrameTheRestNoLongerTurnTheBall) {
  ClearGrid();
  // The ball's four corners in cells 9, 10, 17 and 18, all neighbours full.
  for (int cell : {1, 2, 8, 9, 10, 11, 16, 17, 18, 19, 25, 26}) g.play.cells[cell] = 3;
  PlaceBall(235, 70, -2, -3);
  OneFrame();
  // Cell 9 (no face, no open neighbour) counts one; cell 10's bottom face turns
  // the ball down to y 75; cells 17 and 18 are hit as third and fourth.
  ExpectBall(g, 235, 75, -2, 3, "only cell 10 turned it");
  for (int cell : {9, 10, 17, 18}) EXPECT_EQ(g.play.cells[cell], 2) << cell;
  EXPECT_EQ(g.score, 4 * 11);
  EXPECT_EQ(g.play.hits_this_frame, 4);
  EXPECT_EQ(g.play.bottom_face_hits, 1);
  EXPECT_EQ(g.play.right_face_hits, 1);
  EXPECT_EQ(g.play.top_face_hits, 1);
}

TEST_F(CollisionTest, AHeadOnCornerBetweenTwoOnesLetsLaterCellsTurnTheBall) {
  struct Case {
    const char* what;
    int below;  // cell 17, the corner's vertical neighbour
    int x_after, y_after;
    double vx_after, vy_after;
  };
  const Case cases[] = {
      // Cell 9's corner leaves the count at -2; cell 10's bottom face turns the
      // ball down, and cell 17's right face then turns it sideways.
      {"both neighbours 1", 1, 241, 75, 2, 3},
      // Otherwise the corner stops every turn of the frame.
      {"one neighbour 2", 2, 235, 70, -2, -3},
  };
  for (const Case& c : cases) {
    ClearGrid();
    g.play.cells[9] = 3;
    g.play.cells[10] = 1;
    g.play.cells[17] = c.below;
    g.play.cells[8] = 2;  // above (cell 1) stays open, so the corner rule runs
    PlaceBall(235, 70, -2, -3);
    OneFrame();
    ExpectBall(g, c.x_after, c.y_after, c.vx_after, c.vy_after, c.what);
    EXPECT_EQ(g.play.cells[9], 2) << c.what;
    EXPECT_EQ(g.play.cells[10], 0) << c.what;
  }
}

class MoonTest : public CollisionTest {
 protected:
  void SetUp() override {
    CollisionTest::SetUp();
    g.stage_no = 28;
    PrepareStageGrid(g, 28, 0);
  }
};

TEST_F(MoonTest, TheMoonIsTouchedInsideItsRadiusPlusTheBallsAndShrinksByOne) {
  ASSERT_EQ(g.play.cells[0], 10);
  // Ball centre (320.5, 83.5): 106.5 from the moon's centre, just not touching.
  PlaceBall(314, 77, 0, -3);
  BounceOffMoon(g);
  EXPECT_EQ(g.play.cells[0], 10);
  EXPECT_EQ(g.play.ball_vy, -3);
  EXPECT_EQ(g.play.moon_x, 320);
  EXPECT_EQ(g.play.moon_y, 190);
  EXPECT_TRUE(StartedSounds().empty());

  // One pixel lower it touches, falling onto the moon's top.
  PlaceBall(314, 78, 0, 3);
  BounceOffMoon(g);
  EXPECT_EQ(g.play.cells[0], 9);
  EXPECT_EQ(StartedSounds(), std::vector<int>{g.assets.se_pin});
  EXPECT_NEAR(g.play.ball_vy, -3, 1e-3) << "sent back up";
  EXPECT_GT(g.play.ball_vx, 0) << "a little right of the centre line, it leaves to the right";
  EXPECT_NEAR(std::hypot(g.play.ball_vx, g.play.ball_vy), 3, 1e-12) << "the speed is kept";
  EXPECT_NEAR(g.play.moon_y, 190.5, 1e-3) << "drawn pushed away by half the overlap";
  EXPECT_LT(g.play.moon_x, 320) << "pushed left, away from the ball";
  EXPECT_EQ(g.play.ball_x, 314);
  EXPECT_EQ(g.play.ball_y, 78);
}

TEST_F(MoonTest, AHeadOnContactReversesTheBallAndOtherCellsShrinkOrEmptyToo) {
  g.play.cells[5] = 3;
  g.play.cells[6] = -2;
  // From the left, level with the centre: (bx, by) = (220.5, 190.5).
  PlaceBall(214, 184, 4, 0);
  BounceOffMoon(g);
  EXPECT_EQ(g.play.cells[5], 2);
  EXPECT_EQ(g.play.cells[6], 0);
  EXPECT_NEAR(g.play.ball_vx, -4, 1e-3);
  // The overlap is about 7 (106.5 - 99.5): the moon is drawn 3.5 to the right.
  EXPECT_NEAR(g.play.moon_x, 323.5, 1e-2);
  EXPECT_NEAR(g.play.moon_y, 190, 1e-1);
}

TEST_F(MoonTest, TenContactsEmptyTheGridAndASizeZeroMoonStillTurnsTheBall) {
  for (int contact = 0; contact < 10; ++contact) {
    PlaceBall(314, 184, 0, 3);
    BounceOffMoon(g);
  }
  EXPECT_TRUE(GridCleared(g));
  EXPECT_EQ(g.play.cells[0], 0);
  // Size 0: within 6.5 of the centre the ball still turns and sounds.
  PlaceBall(314, 180, 0, 3);
  ProbeClearJournals();
  BounceOffMoon(g);
  EXPECT_LT(g.play.ball_vy, 0) << "its centre 3.5 above the moon's: mirrored";
  EXPECT_EQ(g.play.cells[0], 0);
  EXPECT_EQ(StartedSounds(), std::vector<int>{g.assets.se_pin});
}

}  // namespace
