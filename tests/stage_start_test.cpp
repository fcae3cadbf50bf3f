// The three stage starts: what a new game, a replay and the next stage of the
// chain set, keep and draw; and the earth's population catching up with the clock.
#include "game/play/stage_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "game/play/layouts.h"
#include "game/play/population.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"

namespace {

// 9 March 2012, 01:24:00 in UTC, the zone the tests run in.
constexpr long long kReferenceMoment = 1331256240;
// The kit's calendar clock is set one day after the reference moment.
constexpr long long kOneDay = 86400;

// A game in the middle of things: every value a start might reset or keep.
void MessUp(Game& g) {
  Play& p = g.play;
  g.stage_no = 9;
  g.score = 5000;
  g.retry_count = 42;
  g.story_part = 2;
  g.memory_mode = 1;
  g.bgm_playing = 1;
  for (int planet = 1; planet <= 11; ++planet) g.keyword_won[planet] = 1;
  p.play_frames = 999;
  p.end_counter = -7;
  p.ball_state = 2;
  p.ball_x = 10;
  p.ball_y = 20;
  p.ball_speed = 11.5f;
  p.paddle_w = 68;
  p.paddle_x_max = 411;
  p.paddle_x = 5;
  p.paddle_y = 3;
  p.paddle_v = -4;
  p.paddle_v_max = 99;
  p.bonus_block_placed = 1;
  p.catch_count = 7;
  p.earth_hits = 3;
  p.bonus_block_hit = 1;
  p.moons6_count = 2;
  p.moon_waves = 6;
  for (int32_t& flag : p.moon_order) flag = 1;
  p.moon_order_error = 1;
  p.approach_frame = 17;
  p.sun_zoom = 0.75;
  p.use_backdrop6 = 0;
  p.bonus_label_on = 0;
  p.pop_high = 7100;
  p.pop_low = 5;
}

class StageStart : public ::testing::Test {
 protected:
  void SetUp() override {
    // With UTC, calendar time converts the same way on every machine the tests run on.
    setenv("TZ", "UTC", 1);
    tzset();
    dir.LinkGeneratedAssets();
    StartGame(g);
    // ExpectFreshGame reads these back: speed 7 as ball_speed 7.0 and inertia 12 as paddle_v_max.
    g.settings[kSettingSpeed].value = 7;
    g.settings[kSettingInertia].value = 12;
    MessUp(g);
  }

  ScratchDir dir;
  // With the clock at reference + kOneDay, reaching the earth adds 86,400 seconds of population.
  HeadlessKit kit{1, kReferenceMoment + kOneDay};
  Game g{};
};

// What every fresh start (a new game or a replay) gives, whatever came before.
void ExpectFreshGame(const Game& g) {
  const Play& p = g.play;
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.retry_count, 0);
  EXPECT_EQ(g.story_part, 0);
  EXPECT_EQ(g.bgm_playing, 0);
  for (int planet = 1; planet <= 11; ++planet) EXPECT_EQ(g.keyword_won[planet], 0) << planet;
  EXPECT_EQ(p.play_frames, 0);
  EXPECT_EQ(p.end_counter, 0);
  EXPECT_EQ(p.bonus_block_placed, 0);
  EXPECT_EQ(p.catch_count + p.earth_hits + p.bonus_block_hit + p.moons6_count + p.moon_waves, 0);
  EXPECT_EQ(p.moon_order[0] + p.moon_order[1] + p.moon_order[2] + p.moon_order_error, 0);
  EXPECT_EQ(p.ball_speed, 7.0f);
  EXPECT_EQ(p.ball_x, 314);
  EXPECT_EQ(p.ball_y, 407);
  EXPECT_EQ(p.ball_state, 0);
  EXPECT_EQ(p.paddle_w, 50);
  EXPECT_EQ(p.paddle_x_max, 429);
  // The paddle is centred at 320 (295 + 50 / 2), and paddle_x_max is 429 = 479 - 50.
  EXPECT_EQ(p.paddle_x, 295);
  EXPECT_EQ(p.paddle_y, 420);
  EXPECT_EQ(p.paddle_v, -4) << "the paddle's velocity is kept";
  EXPECT_EQ(p.paddle_v_max, 12);
  // This is the base population, with no seconds added.
  EXPECT_EQ(p.pop_high, 7025);
  EXPECT_EQ(p.pop_low, 816964);
  EXPECT_EQ(ProbeImagePath(g.assets.paddle_image), "画像/paddle/01.png");
}

TEST_F(StageStart, ANewGameStartsOnPlutoAsIfNothingHadBeenPlayed) {
  g.assets.paddle_image = 12345;  // a paddle widened by an earlier game
  StartNewGame(g);
  ExpectFreshGame(g);
  EXPECT_EQ(g.stage_no, 1);
  EXPECT_EQ(g.memory_mode, 0) << "a new game is never a replay";
  EXPECT_EQ(g.play.sun_zoom, 0.0);
  EXPECT_EQ(g.play.approach_frame, 17) << "left as it was";
  EXPECT_EQ(g.play.use_backdrop6, 0);
  EXPECT_EQ(g.play.bonus_label_on, 0);
  // The new game's grid must match stage 1 as PrepareStageGrid deals it with 0.
  Game pluto{};
  PrepareStageGrid(pluto, 1, 0);
  EXPECT_TRUE(std::equal(std::begin(g.play.cells), std::end(g.play.cells), pluto.play.cells));
  EXPECT_EQ(g.play.bonus_block_time % 60, 0);
}

TEST_F(StageStart, AReplayStartsItsStageFreshWithItsCardAndBonusMarks) {
  struct Case {
    int stage;
    double sun_zoom;
    int approach_frame;  // 17 was there before
    int bonus_marks;
  };
  // Only stage 11 sets sun_zoom to 1. approach_frame is reset to 0 from stage 7 up. Stages above
  // 20 get the bonus marks and no timed block.
  const Case cases[] = {{1, 0.0, 17, 0}, {5, 0.0, 17, 0}, {7, 0.0, 0, 0},  {8, 0.0, 0, 0},
                        {11, 1.0, 0, 0}, {21, 0.0, 0, 1}, {27, 0.0, 0, 1}, {28, 0.0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    MessUp(g);
    StartMemoryStage(g, c.stage);
    ExpectFreshGame(g);
    EXPECT_EQ(g.stage_no, c.stage);
    EXPECT_EQ(g.play.sun_zoom, c.sun_zoom);
    EXPECT_EQ(g.play.approach_frame, c.approach_frame);
    EXPECT_EQ(g.play.use_backdrop6, c.bonus_marks);
    EXPECT_EQ(g.play.bonus_label_on, c.bonus_marks);
    if (c.stage > 20) {
      EXPECT_EQ(g.play.bonus_block_time, -1);
    } else {
      EXPECT_GE(g.play.bonus_block_time, 300);
    }
    EXPECT_GE(g.play.bonus_block_cell, 0);
    EXPECT_LE(g.play.bonus_block_cell, 71);
    EXPECT_FALSE(GridCleared(g));
  }
}

TEST_F(StageStart, TheNextStageKeepsTheGameAndItsWidenedPaddle) {
  g.stage_no = 6;
  const int paddle = g.assets.paddle_image;
  StartNextStage(g);
  const Play& p = g.play;
  EXPECT_EQ(g.score, 5000);
  EXPECT_EQ(g.retry_count, 42);
  EXPECT_EQ(g.story_part, 2);
  EXPECT_EQ(g.keyword_won[5], 1);
  EXPECT_EQ(p.catch_count, 7);
  EXPECT_EQ(p.moon_waves, 6);
  EXPECT_EQ(p.sun_zoom, 0.75);
  EXPECT_EQ(g.assets.paddle_image, paddle);
  EXPECT_EQ(p.paddle_w, 68);
  EXPECT_EQ(p.paddle_x_max, 411);
  // The wider paddle stays centred: 286 + 68 / 2 = 320, and paddle_x_max is 411 = 479 - 68.
  EXPECT_EQ(p.paddle_x, 286);
  EXPECT_EQ(p.paddle_y, 420);
  EXPECT_EQ(p.paddle_v_max, 99);
  EXPECT_EQ(p.ball_speed, 7.0f);
  EXPECT_EQ(p.ball_x, 314);
  EXPECT_EQ(p.ball_state, 0);
  // The next stage sets approach_frame to 1, where a replay sets it to 0.
  EXPECT_EQ(p.approach_frame, 1);
  EXPECT_EQ(p.play_frames + p.end_counter + p.bonus_block_placed + g.bgm_playing, 0);
  EXPECT_EQ(p.use_backdrop6, 0);
  EXPECT_TRUE(std::equal(std::begin(p.cells), std::end(p.cells), AsteroidLayoutFor(42)->cells))
      << "the belt is chosen by the retries so far";

  g.stage_no = 23;
  StartNextStage(g);
  EXPECT_EQ(p.bonus_block_time, -1);
  EXPECT_EQ(p.use_backdrop6, 1);
  EXPECT_EQ(p.bonus_label_on, 1);
}

TEST_F(StageStart, TheTimedBonusBlockIsDueAtAWholeSecondFromFiveTo181) {
  bool saw_first = false;
  bool saw_last = false;
  // 3000 starts to see both ends of the range, 300 and 10860, each a whole number of seconds.
  for (int i = 0; i < 3000; ++i) {
    StartNewGame(g);
    const int t = g.play.bonus_block_time;
    ASSERT_EQ(t % 60, 0);
    ASSERT_GE(t, 300);
    ASSERT_LE(t, 10860);
    ASSERT_GE(g.play.bonus_block_cell, 0);
    ASSERT_LE(g.play.bonus_block_cell, 71);
    saw_first = saw_first || t == 300;
    saw_last = saw_last || t == 10860;
  }
  EXPECT_TRUE(saw_first);
  EXPECT_TRUE(saw_last);
}

TEST_F(StageStart, OnlyReachingTheEarthThroughTheChainAddsTheSecondsSince2012) {
  StartNewGame(g);
  g.stage_no = 8;
  StartNextStage(g);
  // A day is 86,400 s, which is 12,342 seven-second cycles of 16 plus six steps worth 14, so
  // 197,486 people are added. 816,964 + 197,486 = 1,014,450, which carries to 7026 and 14,450.
  EXPECT_EQ(g.play.pop_high, 7026);
  EXPECT_EQ(g.play.pop_low, 14450);

  // A replay of stage 8 restores the base count and adds no seconds.
  StartMemoryStage(g, 8);
  EXPECT_EQ(g.play.pop_high, 7025);
  EXPECT_EQ(g.play.pop_low, 816964);
  g.stage_no = 9;
  StartNextStage(g);
  EXPECT_EQ(g.play.pop_low, 816964) << "venus leaves the count alone";
}

TEST_F(StageStart, ADisplacedClockBeforeTheReferenceMomentAddsNothing) {
  // The clock is 10 s before the reference moment, so the negative span adds nothing.
  ProbeSetCalendarClock(kReferenceMoment - 10);
  StartNewGame(g);
  g.stage_no = 8;
  StartNextStage(g);
  EXPECT_EQ(g.play.pop_high, 7025);
  EXPECT_EQ(g.play.pop_low, 816964);
}

TEST(Population, StepsThreeTwoTwoThreeTwoTwoTwoWithACarryEveryMillion) {
  struct Case {
    int32_t high, low;
    int64_t seconds;
    int32_t high_after, low_after;
  };
  // The last row runs past 2^31 seconds: 816,964 + 16 × 395,884,080 = 6,334,962,244 people.
  const Case cases[] = {
      {7025, 999998, 1, 7026, 1},
      {7025, 999995, 2, 7026, 0},
      {7025, 0, 7, 7025, 16},
      {7025, 0, 13, 7025, 30},
      {7025, 816964, kOneDay, 7026, 14450},
      {7025, 100, 0, 7025, 100},
      {7025, 100, -30, 7025, 100},
      {0, 0, 700000000, 1600, 0},
      {7025, 816964, 2771188560, 13359, 962244},
  };
  // Worked rows: 999,998 + 3 = 1,000,001 carries to 7026 and 1. Seven seconds are one cycle,
  // 3+2+2+3+2+2+2 = 16. Thirteen seconds add the first six steps, 14, for 30. 700,000,000 s is
  // 10^8 cycles, or 1,600 carries. Zero or negative seconds change nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    Game g{};
    g.play.pop_high = c.high;
    g.play.pop_low = c.low;
    AdvancePopulation(g, c.seconds);
    EXPECT_EQ(g.play.pop_high, c.high_after);
    EXPECT_EQ(g.play.pop_low, c.low_after);
  }
}

}  // namespace
