// The paddle under the arrow keys, the launch, the ball's whole-pixel flight
// and what it meets: the walls, the paddle and the bottom edge.
#include "game/play/paddle_ball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/core/frame_loop.h"
#include "game/play/play_scene.h"
#include "game/play/stage_start.h"
#include "kit/kit.h"
#include "play_fixture.h"

namespace {

using PaddleTest = PlayTest;

// Right beats every other key, then Down, then Left, then Up. Down and Up glide with the velocity
// kept, Right and Left change it by 1 up to ±8, and no key moves it 1 toward 0. The new velocity
// moves x in the same call, and y stays at 420.
TEST_F(PaddleTest, KeysSpeedUpSlowDownOrLetThePaddleGlide) {
  struct Case {
    const char* what;
    std::initializer_list<int> keys;
    int v_before, v_after;
  };
  const Case cases[] = {
      {"RIGHT accelerates right", {kKeyRight}, 0, 1},
      {"RIGHT wins over LEFT", {kKeyRight, kKeyLeft}, 0, 1},
      {"RIGHT wins over DOWN", {kKeyRight, kKeyDown}, -3, -2},
      {"DOWN with LEFT glides", {kKeyDown, kKeyLeft}, 3, 3},
      {"UP alone glides", {kKeyUp}, -2, -2},
      {"LEFT wins over UP", {kKeyUp, kKeyLeft}, 0, -1},
      {"no key slows a rightward paddle", {}, 3, 2},
      {"no key slows a leftward paddle", {}, -3, -2},
      {"no key leaves a still paddle still", {}, 0, 0},
      {"the limit holds", {kKeyRight}, 8, 8},
      {"the limit holds leftwards", {kKeyLeft}, -8, -8},
  };
  for (const Case& c : cases) {
    g.play.paddle_x = 300;
    g.play.paddle_v = c.v_before;
    HoldKeys(c.keys);
    MovePaddle(g);
    EXPECT_EQ(g.play.paddle_v, c.v_after) << c.what;
    EXPECT_EQ(g.play.paddle_x, 300 + c.v_after) << c.what;
    EXPECT_EQ(g.play.paddle_y, 420) << c.what;
  }
}

// The velocity changes before the move, so the first held frame already moves 1 pixel. It reaches
// 8 and stays there, and on release it runs down 7 through 0.
TEST_F(PaddleTest, HeldRightBuildsUpToTheLimitAndReleasedRunsDownToRest) {
  Play& p = g.play;
  p.paddle_x = 161;
  p.paddle_v = 0;
  const int pressed[] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 8};
  for (int step : pressed) {
    const int before = p.paddle_x;
    HoldKeys({kKeyRight});
    MovePaddle(g);
    EXPECT_EQ(p.paddle_x - before, step);
  }
  const int released[] = {7, 6, 5, 4, 3, 2, 1, 0, 0};
  for (int step : released) {
    const int before = p.paddle_x;
    HoldKeys({});
    MovePaddle(g);
    EXPECT_EQ(p.paddle_x - before, step);
  }
}

// From 425 with velocity 8 the paddle would reach 433 but stops at 429. Eight Left frames take the
// velocity from 8 to 0 while the paddle stays pinned; only the ninth moves it to 428.
TEST_F(PaddleTest, AWallStopsThePaddleButNotItsVelocity) {
  Play& p = g.play;
  p.paddle_x = 425;
  p.paddle_v = 8;
  HoldKeys({kKeyRight});
  MovePaddle(g);
  EXPECT_EQ(p.paddle_x, 429);
  EXPECT_EQ(p.paddle_v, 8);
  // LEFT must first bring the velocity back through 0.
  for (int frame = 0; frame < 8; ++frame) {
    HoldKeys({kKeyLeft});
    MovePaddle(g);
    EXPECT_EQ(p.paddle_x, 429) << frame;
  }
  HoldKeys({kKeyLeft});
  MovePaddle(g);
  EXPECT_EQ(p.paddle_v, -1);
  EXPECT_EQ(p.paddle_x, 428);

  p.paddle_x = 163;
  p.paddle_v = -8;
  HoldKeys({});
  MovePaddle(g);
  // Velocity -8 with no key becomes -7, so 163 - 7 = 156, which stops at 161.
  EXPECT_EQ(p.paddle_x, 161);
  EXPECT_EQ(p.paddle_v, -7);
}

TEST_F(PaddleTest, ARestingBallSlidesWithThePaddleWithinItsOwnLimits) {
  struct Case {
    int ball_x, paddle_v, expected_x;
  };
  // The limits 180 and 448 are not the paddle's: on a 68-wide paddle at the
  // left wall the ball rests left of the paddle's middle.
  const Case cases[] = {
      {300, 5, 305}, {300, -8, 292}, {183, -5, 180}, {446, 5, 448}, {180, 0, 180}};
  for (const Case& c : cases) {
    g.play.ball_x = c.ball_x;
    g.play.ball_y = 300;
    g.play.paddle_v = c.paddle_v;
    // The ball moves by paddle_v and is clamped to [180, 448]: 183 - 5 = 178 becomes 180, and 446
    // + 5 = 451 becomes 448. ball_y is always set to 407.
    KeepBallOnPaddle(g);
    EXPECT_EQ(g.play.ball_x, c.expected_x) << c.ball_x << " " << c.paddle_v;
    EXPECT_EQ(g.play.ball_y, 407);
  }
}

TEST_F(PaddleTest, TheRestingBallFollowsThePaddleVelocityEvenWhenThePaddleIsAtTheWall) {
  Play& p = g.play;
  p.paddle_w = 68;
  p.paddle_x_max = 411;
  p.paddle_x = 161;
  p.paddle_v = -5;
  p.ball_state = 0;
  p.ball_x = 190;
  // Down keeps the velocity at -5 though the paddle cannot move, so the resting ball still slides
  // 190, 185 and then stops at 180.
  HoldKeys({kKeyDown});  // glide
  UpdatePlay(g);
  EXPECT_EQ(p.paddle_x, 161);
  EXPECT_EQ(p.ball_x, 185);
  UpdatePlay(g);
  UpdatePlay(g);
  EXPECT_EQ(p.ball_x, 180) << "the ball's own limit, left of the paddle's middle at 195";
}

// The angle of a launch velocity in whole degrees, 180 to 360.
int LaunchDegrees(const Play& p) {
  // Screen y grows downwards, so an upward launch has a negative vy. Adding 360 to negative angles
  // puts such launches between 180 and 360.
  double degrees = std::atan2(p.ball_vy, p.ball_vx) * 180.0 / M_PI;
  if (degrees < 0) degrees += 360.0;
  return static_cast<int>(std::lround(degrees));
}

TEST_F(PaddleTest, LaunchesLeaveUpwardsAwayFromTheVerticalAndTheHorizontalInSinglePrecision) {
  Play& p = g.play;
  std::set<int> seen;
  // 6000 launches are enough to see every accepted angle: 196 to 264 is 69 angles and 286 to 344
  // is 59, 128 in all.
  for (int launch = 0; launch < 6000; ++launch) {
    p.ball_state = 1;
    p.ball_speed = 7.0f;
    p.ball_x = 314;
    p.ball_y = 407;
    LaunchBall(g);
    ASSERT_EQ(p.ball_state, 2);
    EXPECT_EQ(p.ball_x, 314);
    EXPECT_EQ(p.ball_y, 407);
    const int a = LaunchDegrees(p);
    seen.insert(a);
    ASSERT_TRUE((a >= 196 && a <= 264) || (a >= 286 && a <= 344)) << a;
    // Exactly the single-precision chain: angle to radians, cos and sin, times the speed.
    const float radians = static_cast<float>(a) * 0.01745329238474369f;
    // Exact equality: the radians are float, cos and sin are taken in double and cast back to
    // float, multiplied by 7.0f in float, then widened to double.
    EXPECT_EQ(p.ball_vx, static_cast<double>(static_cast<float>(std::cos(double{radians})) * 7.0f));
    EXPECT_EQ(p.ball_vy, static_cast<double>(static_cast<float>(std::sin(double{radians})) * 7.0f));
  }
  // Every one of the 69 + 59 accepted angles comes up.
  EXPECT_EQ(seen.size(), 128u);
}

// The launch starts the tune looping only when it is loaded and not already playing; moons2
// outside a replay and stage 12 start nothing.
TEST_F(PaddleTest, TheLaunchStartsTheStagesTuneUnderTheMusicRule) {
  struct Case {
    const char* what;
    int stage, memory_mode, playing;
    bool loaded;
    bool starts;
  };
  const Case cases[] = {
      {"a planet's tune", 3, 0, 0, true, true},
      {"a tune already playing is left alone", 3, 0, 1, true, false},
      {"a tune not loaded", 3, 0, 0, false, false},
      {"the moon waits for the launch", 28, 0, 0, true, true},
      {"moons2 started with the stage", 22, 0, 0, true, false},
      {"moons2 replayed starts at the launch", 22, 1, 0, true, true},
      {"past the sun there is no tune", 12, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    GiveDistinctHandles(g);
    // Planet tunes go to stage_bgm[stage - 1] and bonus tunes to bonus_bgm[stage]. Stage 12 gets
    // no slot written, and an unloaded case keeps the slot GiveDistinctHandles gave.
    const int tune = c.stage <= 12 ? 60000 + c.stage : 61000 + c.stage;
    if (c.loaded && c.stage <= 11) g.assets.stage_bgm[c.stage - 1] = tune;
    if (c.loaded && c.stage > 20) g.assets.bonus_bgm[c.stage] = tune;
    g.stage_no = c.stage;
    g.memory_mode = c.memory_mode;
    g.bgm_playing = c.playing;
    g.play.ball_state = 1;
    ProbeClearJournals();
    LaunchBall(g);
    const std::vector<int> started = StartedSounds();
    if (c.starts) {
      ASSERT_EQ(started.size(), 1u) << c.what;
      EXPECT_EQ(started[0], tune) << c.what;
      // A started tune must be the last journal entry, looping, with the playing flag raised.
      EXPECT_EQ(ProbeSoundJournal().back().value, kPlayLoop) << c.what;
      EXPECT_EQ(g.bgm_playing, 1) << c.what;
    } else {
      EXPECT_TRUE(started.empty()) << c.what;
      EXPECT_EQ(g.bgm_playing, c.playing) << c.what;
    }
  }
}

// Each coordinate moves by its velocity rounded half away from zero: 2.5 moves 3, -2.5 moves -3,
// -0.5 moves -1 and 0.49 moves 0. A vy under 1 in size still moves by its rounding (0.999 moves 1)
// and is then set to -1.5 whatever its sign; vx is never changed.
TEST_F(PaddleTest, TheBallMovesByItsVelocityRoundedHalfAwayFromZero) {
  struct Case {
    double vx, vy;
    int dx, dy;
    double vy_after;
  };
  const Case cases[] = {
      {2.5, -3.0, 3, -3, -3.0},   {-2.5, 2.0, -3, 2, 2.0},  {0.49, -2.4, 0, -2, -2.4},
      {-0.5, -1.0, -1, -1, -1.0}, {3.0, 0.999, 3, 1, -1.5}, {3.0, -0.999, 3, -1, -1.5},
      {1.0, 0.0, 1, 0, -1.5},     {-4.51, 4.5, -5, 5, 4.5},
  };
  for (const Case& c : cases) {
    PlaceBall(300, 200, c.vx, c.vy);
    MoveBall(g);
    EXPECT_EQ(g.play.ball_x, 300 + c.dx) << c.vx;
    EXPECT_EQ(g.play.ball_y, 200 + c.dy) << c.vy;
    EXPECT_EQ(g.play.ball_vy, c.vy_after) << c.vy;
    EXPECT_EQ(g.play.ball_vx, c.vx);
  }
}

TEST_F(PaddleTest, OneWallAFrameAndOnlyTheTopSpeedsTheBallUp) {
  struct Case {
    const char* what;
    int x, y;
    double vx, vy;
    bool touched;
    int x_after, y_after;
    double vx_after, vy_after;
    float speed_after;
  };
  // Side walls reverse vx and set x to 161 or 466. The top sets y to 1, makes vy positive and
  // grows each component's size by 0.1 in single precision (3.0 becomes 3.100000001490116) and the
  // speed from 6.0 to 6.1. In a corner only the side is handled, so y and vy stay. A touch plays
  // se_pon.
  const Case cases[] = {
      {"left wall", 158, 200, -3, 2, true, 161, 200, 3, 2, 6.0f},
      {"right wall", 470, 200, 3, 2, true, 466, 200, -3, 2, 6.0f},
      {"the right edge may reach 479", 466, 200, 3, 2, false, 466, 200, 3, 2, 6.0f},
      {"x 161 is inside", 161, 200, -3, 2, false, 161, 200, -3, 2, 6.0f},
      {"y 0 is inside", 300, 0, 3, -4, false, 300, 0, 3, -4, 6.0f},
      {"top wall", 300, -2, 3.0, -4.0, true, 300, 1, 3.100000001490116, 4.100000001490116,
       6.099999904632568f},
      {"top wall, leftwards", 300, -2, -3.0, -4.0, true, 300, 1, -3.100000001490116,
       4.100000001490116, 6.099999904632568f},
      {"top wall, straight up", 300, -2, 0.0, -4.0, true, 300, 1, 0.0, 4.100000001490116,
       6.099999904632568f},
      {"a top-left corner: the side only", 155, -3, -3, -4, true, 161, -3, 3, -4, 6.0f},
      {"a top-right corner: the side only", 470, -3, 3, -4, true, 466, -3, -3, -4, 6.0f},
  };
  for (const Case& c : cases) {
    g.play.ball_speed = 6.0f;
    PlaceBall(c.x, c.y, c.vx, c.vy);
    ProbeClearJournals();
    EXPECT_EQ(TestWalls(g), c.touched) << c.what;
    EXPECT_EQ(g.play.ball_x, c.x_after) << c.what;
    EXPECT_EQ(g.play.ball_y, c.y_after) << c.what;
    EXPECT_EQ(g.play.ball_vx, c.vx_after) << c.what;
    EXPECT_EQ(g.play.ball_vy, c.vy_after) << c.what;
    EXPECT_EQ(g.play.ball_speed, c.speed_after) << c.what;
    EXPECT_EQ(StartedSounds(), c.touched ? std::vector<int>{g.assets.se_pon} : std::vector<int>{})
        << c.what;
  }
}

// A top hit sets y to 406, always sends the ball upward and plays se_pon. An outer quarter turns a
// steep ball flat outward by swapping the speed sizes, so (-2, 5) leaves as (5, -2), while an
// already flat (-6, 5) only has vx made outward. Elsewhere in a half vx is sent outward, and the
// middle keeps vx.
TEST_F(PaddleTest, ThePaddlesTopTurnsTheBallByWhereItLands) {
  struct Case {
    int paddle_w, ball_x;
    double vx, vy;
    double vx_after, vy_after;
  };
  // Paddle at 200. Width 50: halves at 25, quarters at 12.
  const Case cases[] = {
      {50, 235, -2, 5, 5, -2},   // right quarter, steep: leaves flat outwards
      {50, 202, 2, 5, -5, -2},   // left quarter
      {50, 215, -2, 5, -2, -5},  // straddling the middle: vx kept
      {50, 227, -2, 5, 2, -5},   // right half, not the quarter
      {50, 235, -6, 5, 6, -5},   // right quarter, but flat already
      {50, 195, 3, 4, -4, -3},   // left quarter, moving right
      {50, 225, -2, 5, -2, -5},  // the right half starts one pixel further
      {50, 212, 2, 5, 2, -5},    // the left half ends one pixel nearer
      {50, 206, 2, 5, -2, -5},   // left half, the quarter ends one pixel nearer
      {68, 245, -2, 5, 2, -5},   // width 68: right half from 235, quarter from 246
      {68, 246, -2, 5, 5, -2},
      {86, 258, -2, 5, 2, -5},  // width 86: right half from 244, quarter from 259
      {86, 259, -2, 5, 5, -2},
  };
  for (const Case& c : cases) {
    g.play.paddle_w = c.paddle_w;
    g.play.paddle_x = 200;
    PlaceBall(c.ball_x, 412, c.vx, c.vy);
    HoldKeys({});
    ProbeClearJournals();
    EXPECT_TRUE(TestPaddle(g));
    EXPECT_EQ(g.play.ball_vx, c.vx_after) << c.paddle_w << " at " << c.ball_x;
    EXPECT_EQ(g.play.ball_vy, c.vy_after) << c.paddle_w << " at " << c.ball_x;
    EXPECT_EQ(g.play.ball_y, 406);
    EXPECT_EQ(g.play.ball_x, c.ball_x);
    EXPECT_EQ(StartedSounds(), std::vector<int>{g.assets.se_pon});
  }
}

// A side hit reverses vx and pushes the ball out to 186 or 251 only when it moves inwards. A ball
// moving away keeps x and vx, a ball centred on the paddle's middle keeps both either way, and no
// sound plays.
TEST_F(PaddleTest, ThePaddlesSidesTurnABallMovingInwardsSilently) {
  struct Case {
    const char* what;
    int ball_x, ball_y;
    double vx;
    bool touched;
    int x_after;
    double vx_after;
  };
  // Paddle of 50 at 200, top 420: its box is x 200-249, y 420-439.
  const Case cases[] = {
      {"left side, moving right", 190, 415, 3, true, 186, -3},
      {"left side, moving away", 190, 415, -3, true, 190, -3},
      {"right side, moving left", 246, 415, -3, true, 251, 3},
      {"below the top zone", 215, 430, 3, true, 186, -3},
      {"below the top zone, moving away", 220, 430, 3, true, 220, 3},
      {"just clear of the left end", 187, 415, 3, false, 187, 3},
      {"just clear of the right end", 250, 415, -3, false, 250, -3},
      {"just above", 220, 407, 3, false, 220, 3},
      {"just below", 220, 440, 3, false, 220, 3},
      {"middle over the left end", 194, 412, 3, true, 186, -3},
      {"middle over the right end", 244, 412, -3, true, 251, 3},
      {"middle over the paddle's middle, moving right", 219, 430, 3, true, 219, 3},
      {"middle over the paddle's middle, moving left", 219, 430, -3, true, 219, -3},
  };
  for (const Case& c : cases) {
    g.play.paddle_x = 200;
    PlaceBall(c.ball_x, c.ball_y, c.vx, 4);
    HoldKeys({});
    ProbeClearJournals();
    EXPECT_EQ(TestPaddle(g), c.touched) << c.what;
    EXPECT_EQ(g.play.ball_x, c.x_after) << c.what;
    EXPECT_EQ(g.play.ball_vx, c.vx_after) << c.what;
    EXPECT_EQ(g.play.ball_vy, 4) << c.what;
    EXPECT_EQ(g.play.ball_y, c.ball_y) << c.what;
    EXPECT_TRUE(StartedSounds().empty()) << c.what;
  }
}

// Down held 30 frames catches the ball on a top or side hit: state 0, x unchanged, no sound. Only
// stage 7 adds to catch_count.
TEST_F(PaddleTest, DownCatchesTheBallFromAnySideAndMarsCountsTheCatches) {
  for (int stage : {1, 7}) {
    for (int ball_x : {220, 190}) {
      g.stage_no = stage;
      g.play.catch_count = 0;
      g.play.ball_state = 2;
      g.play.paddle_x = 200;
      PlaceBall(ball_x, 415, 3, 4);
      HoldKeys({kKeyDown}, 30);
      ProbeClearJournals();
      EXPECT_TRUE(TestPaddle(g));
      EXPECT_EQ(g.play.ball_state, 0);
      EXPECT_EQ(g.play.ball_x, ball_x);
      EXPECT_EQ(g.play.catch_count, stage == 7 ? 1 : 0);
      EXPECT_TRUE(StartedSounds().empty());
    }
  }
}

// Per the case names the bottom edge is y + 13, so 467 is kept and 468 is lost. A planet stage
// counts up only while a cell remains, and a bonus stage counts down even when the grid is
// cleared.
TEST_F(PaddleTest, ABallBelowTheBottomCountsOnTheEndCounter) {
  struct Case {
    const char* what;
    int stage, ball_y, counter_before;
    bool cleared;
    int counter_after;
  };
  const Case cases[] = {
      {"bottom edge at 480 is not lost", 1, 467, 0, false, 0},
      {"481 is lost", 1, 468, 0, false, 1},
      {"a lost ball keeps counting", 1, 600, 12, false, 13},
      {"not while the grid is cleared", 1, 600, -5, true, -5},
      {"a bonus stage counts down", 22, 468, 0, false, -1},
      {"also during its countdown", 22, 600, -7, true, -8},
  };
  for (const Case& c : cases) {
    // All cells are cleared first, then one is set in the not-cleared cases, so `cleared` alone
    // decides whether the grid is empty.
    for (int32_t& cell : g.play.cells) cell = 0;
    if (!c.cleared) g.play.cells[40] = 1;
    g.stage_no = c.stage;
    g.play.ball_y = c.ball_y;
    g.play.end_counter = c.counter_before;
    TestBottom(g);
    EXPECT_EQ(g.play.end_counter, c.counter_after) << c.what;
  }
}

TEST_F(PaddleTest, AFrameThatTouchesASideWallHandlesNoPaddle) {
  Play& p = g.play;
  p.paddle_x = 161;
  p.paddle_v = 0;
  g.play.cells[40] = 1;
  // Moving onto the paddle's left end beyond the left wall.
  PlaceBall(163, 405, -4, 4);
  HoldKeys({});
  UpdatePlay(g);
  EXPECT_EQ(p.ball_x, 161);
  EXPECT_EQ(p.ball_y, 409);
  EXPECT_EQ(p.ball_vx, 4);
  EXPECT_EQ(p.ball_vy, 4) << "the paddle did not turn it";
}

TEST_F(PaddleTest, SpaceLaunchesOnItsFirstFrameAndTheLaunchFrameMovesNothing) {
  Play& p = g.play;
  p.ball_state = 0;
  p.ball_x = 314;
  p.ball_y = 407;
  p.paddle_v = 0;
  // A hold count of 2 marks Space as held from before, so nothing launches; a count of 1 is a
  // fresh press.
  HoldKeys({kKeySpace}, 2);
  UpdatePlay(g);
  EXPECT_EQ(p.ball_state, 0) << "held, not pressed";
  HoldKeys({kKeySpace, kKeyRight}, 1);
  UpdatePlay(g);
  // The press frame only sets state 1 and the ball keeps following the paddle (velocity 1, so x
  // 315). The next frame launches without moving, and only the frame after that moves the ball.
  EXPECT_EQ(p.ball_state, 1);
  EXPECT_EQ(p.ball_x, 315) << "the ball still follows the paddle";
  HoldKeys({});
  UpdatePlay(g);
  EXPECT_EQ(p.ball_state, 2);
  EXPECT_EQ(p.ball_x, 315);
  EXPECT_EQ(p.ball_y, 407);
  EXPECT_LT(p.ball_vy, 0);
  UpdatePlay(g);
  EXPECT_LT(p.ball_y, 407);
}

TEST_F(PaddleTest, ThePlayClockStopsOnlyWhileALostBallWaits) {
  struct Case {
    int end_counter, ball_state, frames_after;
  };
  // The clock counts while end_counter is 0 or negative and stops while it is positive, whatever
  // the ball state.
  const Case cases[] = {{0, 0, 11}, {0, 2, 11}, {-5, 2, 11}, {1, 2, 10}, {40, 0, 10}};
  for (const Case& c : cases) {
    g.play.play_frames = 10;
    g.play.end_counter = c.end_counter;
    g.play.ball_state = c.ball_state;
    PlaceBall(300, 200, 0, -3);
    HoldKeys({});
    UpdatePlay(g);
    EXPECT_EQ(g.play.play_frames, c.frames_after) << c.end_counter;
  }
}

// The real frame loop: a new game put straight into play on pluto.
struct PlayRun {
  ScratchDir dir;
  HeadlessKit kit{3};
  Game g{};

  // Skips the title and the story by forcing the play scene straight after the new game starts.
  PlayRun() {
    dir.LinkGeneratedAssets();
    StartGame(g);
    StartNewGame(g);
    g.scene = kScenePlay;
  }
};

TEST(PlayScenario, SpaceLaunchesThePlutoTuneAndTheBallFliesUntilItIsLost) {
  PlayRun run;
  Game& g = run.g;
  run.kit.Hold({kKeySpace});
  run.kit.Idle(2);
  // Three frames: the press, the launch and one move, so the clock reads 3.
  ASSERT_TRUE(RunFrames(g, 3));
  EXPECT_EQ(g.play.ball_state, 2);
  EXPECT_EQ(g.bgm_playing, 1);
  EXPECT_EQ(g.play.play_frames, 3);
  EXPECT_LT(g.play.ball_y, 407);

  // Fly on, keeping the paddle away, until the ball is lost on pluto.
  int lost_at = -1;
  // The paddle is steered to the side away from the ball so it misses. The loss is seen as
  // end_counter turning positive, within at most 3000 frames.
  for (int frame = 0; frame < 3000 && lost_at < 0; ++frame) {
    const bool left_half = g.play.ball_x < 320;
    run.kit.Hold({left_half ? kKeyRight : kKeyLeft});
    ASSERT_TRUE(RunFrames(g, 1));
    if (g.play.end_counter > 0) lost_at = g.play.play_frames;
  }
  ASSERT_GT(lost_at, 0) << "the ball was never lost";
  EXPECT_GT(g.score, 0) << "it broke blocks on the way";
  run.kit.Idle(5);
  // The counter reads 1 on the losing frame and gains 1 on each of 5 more frames, giving 6, while
  // play_frames stays where the loss happened.
  ASSERT_TRUE(RunFrames(g, 5));
  EXPECT_EQ(g.play.play_frames, lost_at) << "the clock stops while a lost ball waits";
  EXPECT_EQ(g.play.end_counter, 6);
}

}  // namespace
