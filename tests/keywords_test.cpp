// Every planet's keyword, judged with the values of the moment, and where the
// chain goes from each planet and what it clears on the way.
#include "game/play/keywords.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/play/stage_chain.h"

namespace {

// Game{} leaves every other field zero; ball_speed starts equal to the speed setting, so no
// top-wall bounce has added to it yet.
Game FreshGame(int speed_setting = 6) {
  Game g{};
  g.settings[kSettingSpeed].value = speed_setting;
  g.play.ball_speed = static_cast<float>(speed_setting);
  g.play.play_frames = 10000;  // past uranus's minute unless a case says otherwise
  return g;
}

// The ball's speed after `bounces` top-wall bounces: each adds the float 0.1
// in double precision and rounds back to a float.
float SpeedAfterBounces(int speed_setting, int bounces) {
  // Each step rounds the double sum back to a float, so rounding error builds up bounce by bounce
  // rather than coming from one multiplication.
  float speed = static_cast<float>(speed_setting);
  for (int i = 0; i < bounces; ++i) {
    speed = static_cast<float>(static_cast<double>(speed) + static_cast<double>(0.1f));
  }
  return speed;
}

// Each case starts from FreshGame, changes one field, and asks only the planet named.
TEST(Keyword, EachPlanetJudgesItsOwnCondition) {
  struct Case {
    const char* name;
    int planet;
    std::function<void(Game&)> set;
    bool met;
  };
  // The cases sit on either side of each threshold: score above 5000, play_frames below 3600, and
  // catch_count at 10 or more. Earth needs more than 300 hits.
  const Case cases[] = {
      {"pluto without a retry", 1, [](Game& g) { g.retry_count = 0; }, true},
      {"pluto after a retry", 1, [](Game& g) { g.retry_count = 1; }, false},
      {"neptune at 5000", 2, [](Game& g) { g.score = 5000; }, false},
      {"neptune at 5001", 2, [](Game& g) { g.score = 5001; }, true},
      {"uranus at 59.98 s", 3, [](Game& g) { g.play.play_frames = 3599; }, true},
      {"uranus at 60 s", 3, [](Game& g) { g.play.play_frames = 3600; }, false},
      {"saturn's bonus block hit", 4, [](Game& g) { g.play.bonus_block_hit = 1; }, true},
      {"saturn's bonus block missed", 4, [](Game& g) { g.play.bonus_block_hit = 0; }, false},
      {"mars after 9 catches", 7, [](Game& g) { g.play.catch_count = 9; }, false},
      {"mars after 10 catches", 7, [](Game& g) { g.play.catch_count = 10; }, true},
      {"earth after 300 hits", 8, [](Game& g) { g.play.earth_hits = 300; }, false},
      {"earth after 301 hits", 8, [](Game& g) { g.play.earth_hits = 301; }, true},
  };
  for (const Case& c : cases) {
    Game g = FreshGame();
    // A non-zero retry count means pluto's keyword is not met unless its own case resets
    // retry_count.
    g.retry_count = 5;
    c.set(g);
    EXPECT_EQ(KeywordMet(g, c.planet), c.met) << c.name;
  }
}

// Only ball_speed carries the bounces; the speed setting keeps FreshGame's value, so the keyword
// sees the gap between the two.
TEST(Keyword, JupiterNeedsSeventeenTopBouncesAtSlowSettingsAndSixteenAtFastOnes) {
  struct Case {
    int speed_setting;
    int bounces;
    bool met;
  };
  // Each setting is given its last failing bounce count and its first passing one: 17 for settings
  // 5 and 6, and 16 for settings 7 and 8.
  const Case cases[] = {{5, 16, false}, {5, 17, true}, {6, 16, false}, {6, 17, true},
                        {7, 15, false}, {7, 16, true}, {8, 15, false}, {8, 16, true}};
  for (const Case& c : cases) {
    Game g = FreshGame(c.speed_setting);
    g.play.ball_speed = SpeedAfterBounces(c.speed_setting, c.bounces);
    EXPECT_EQ(KeywordMet(g, 5), c.met) << "speed " << c.speed_setting << ", " << c.bounces;
  }
}

// Planets 6, 9, 10 and 11, and numbers outside 1 to 11, must fail even when every condition the
// other planets check is met.
TEST(Keyword, PlanetsWithoutAKeywordAndOtherNumbersNeverMeetOne) {
  Game g = FreshGame();
  // Everything any keyword could ask for.
  g.retry_count = 0;
  g.score = 99999;
  g.play.play_frames = 0;
  g.play.bonus_block_hit = 1;
  g.play.ball_speed = 20.0f;
  g.play.catch_count = 99;
  g.play.earth_hits = 999;
  for (int planet : {6, 9, 10, 11}) {
    EXPECT_FALSE(PlanetHasKeyword(planet)) << planet;
    EXPECT_FALSE(KeywordMet(g, planet)) << planet;
  }
  // 21 and 28 are moon stage numbers, as the chain test below shows, so moons are judged to have
  // no keyword.
  for (int number : {-1, 0, 12, 21, 28, 1000}) EXPECT_FALSE(KeywordMet(g, number)) << number;
}

// The overlay and the chain ask the same question: does the keyword open the
// moon now? Only once per game, and never for a number outside the planets
// with a keyword, whatever keyword_won holds past its end.
TEST(Keyword, OpensTheBonusStageOnlyWhenMetAndNotYetWon) {
  struct Case {
    int planet;
    bool met;
    int won_before;
    bool opens;
  };
  const Case cases[] = {
      {1, true, 0, true},  {1, true, 1, false},  {1, false, 0, false}, {8, true, 0, true},
      {8, true, 1, false}, {6, true, 0, false},  {11, true, 0, false}, {12, true, 0, false},
      {0, true, 0, false}, {-5, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.planet);
    Game g = FreshGame();
    // Setting met changes both retry_count and earth_hits, which decides the keyword for planet 1
    // and planet 8 at once.
    g.retry_count = c.met ? 0 : 1;
    g.play.earth_hits = c.met ? 301 : 0;
    // keyword_won is written only for planets 1 to 11, so the out-of-range cases leave the array
    // alone.
    if (c.planet >= 1 && c.planet <= 11) g.keyword_won[c.planet] = c.won_before;
    EXPECT_EQ(KeywordOpensBonusStage(g, c.planet), c.opens);
  }
}

// A planet whose keyword opens its moon goes to stage planet + 20, for example 1 to 21 and 8 to
// 28; otherwise the chain goes to planet + 1.
TEST(Chain, APlanetGoesToItsMoonOnceAndOtherwiseToTheNextPlanet) {
  struct Case {
    int planet;
    bool keyword;
    int won_before;
    int next;
  };
  const Case cases[] = {
      {1, true, 0, 21}, {1, true, 1, 2},  {1, false, 0, 2}, {2, true, 0, 22},  {3, true, 0, 23},
      {4, true, 0, 24}, {5, true, 0, 25}, {6, true, 0, 7},  {7, true, 0, 27},  {7, false, 0, 8},
      {8, true, 0, 28}, {8, true, 1, 9},  {9, true, 0, 10}, {10, true, 0, 11}, {11, true, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.planet);
    Game g = FreshGame();
    // With retry_count 1, every other FreshGame value fails its keyword too: score 0, play_frames
    // 10000 and ball_speed equal to the setting.
    g.retry_count = 1;
    if (c.keyword) {
      g.retry_count = 0;
      g.score = 6000;
      g.play.play_frames = 0;
      g.play.bonus_block_hit = 1;
      g.play.ball_speed = 9.0f;
      g.play.catch_count = 10;
      g.play.earth_hits = 301;
    }
    g.keyword_won[c.planet] = c.won_before;
    g.stage_no = c.planet;
    AdvanceChain(g);
    EXPECT_EQ(g.stage_no, c.next);
    // In these cases keyword_won ends at 1 exactly when the keyword was met on a planet that has
    // one.
    EXPECT_EQ(g.keyword_won[c.planet], c.keyword && PlanetHasKeyword(c.planet) ? 1 : 0);
  }
}

// What each planet left for the next one clears, of its own and its moon's.
TEST(Chain, LeavingAPlanetClearsItsCountersAndOnlyThose) {
  // These six counters are the fields that some planet clears on leaving.
  struct Counters {
    int moon_order_error, bonus_block_hit, moon_waves, catch_count, moons6_count, earth_hits;
  };
  struct Case {
    int planet;
    Counters after;
  };
  // Planet 1 clears moon_order_error, 4 clears bonus_block_hit, 5 clears moon_waves, 7 clears
  // catch_count and moons6_count, and 8 clears earth_hits. Planets 2, 3, 6 and 9 clear nothing.
  const Case cases[] = {
      {1, {0, 1, 1, 1, 1, 1}}, {2, {1, 1, 1, 1, 1, 1}}, {3, {1, 1, 1, 1, 1, 1}},
      {4, {1, 0, 1, 1, 1, 1}}, {5, {1, 1, 0, 1, 1, 1}}, {6, {1, 1, 1, 1, 1, 1}},
      {7, {1, 1, 1, 0, 0, 1}}, {8, {1, 1, 1, 1, 1, 0}}, {9, {1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.planet);
    Game g = FreshGame();
    // A retry and every keyword_won set to 1 keep any moon from opening, so each planet goes
    // straight to planet + 1.
    g.retry_count = 1;
    for (int planet = 1; planet <= 11; ++planet) g.keyword_won[planet] = 1;
    Play& p = g.play;
    p.moon_order_error = p.bonus_block_hit = p.moon_waves = 1;
    p.catch_count = p.moons6_count = p.earth_hits = 1;
    g.stage_no = c.planet;
    AdvanceChain(g);
    EXPECT_EQ(g.stage_no, c.planet + 1);
    EXPECT_EQ(p.moon_order_error, c.after.moon_order_error);
    EXPECT_EQ(p.bonus_block_hit, c.after.bonus_block_hit);
    EXPECT_EQ(p.moon_waves, c.after.moon_waves);
    EXPECT_EQ(p.catch_count, c.after.catch_count);
    EXPECT_EQ(p.moons6_count, c.after.moons6_count);
    EXPECT_EQ(p.earth_hits, c.after.earth_hits);
  }
}

TEST(ClearFlags, EveryStageSetsItsOwnAndTheEndingsTheirs) {
  struct Case {
    int stage;
    int retries;
    std::initializer_list<int> flags;
  };
  // Planets 1 to 11 set their own number. Planet 8 with 30 or more retries also sets flag 19, and
  // planet 11 with fewer than 30 also sets flag 0. Moons 21, 25, 27 and 28 set their stage minus
  // 9, while 12, 26 and out-of-range stages set none.
  const Case cases[] = {
      {1, 0, {1}},   {6, 0, {6}},      {7, 0, {7}},       {9, 0, {9}},    {10, 0, {10}},
      {8, 29, {8}},  {8, 30, {8, 19}}, {11, 29, {11, 0}}, {11, 30, {11}}, {21, 0, {12}},
      {25, 0, {16}}, {27, 0, {17}},    {28, 40, {18}},    {12, 0, {}},    {26, 0, {}},
      {-3, 0, {}},   {40, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    Game g{};
    g.stage_no = c.stage;
    g.retry_count = c.retries;
    RecordStageClear(g);
    // Every flag the case does not name must stay 0, so an extra flag fails the test too.
    int expected[kClearFlagCount] = {};
    for (int flag : c.flags) expected[flag] = 1;
    for (int flag = 0; flag < kClearFlagCount; ++flag)
      EXPECT_EQ(g.clear_flags[flag], expected[flag]) << flag;
  }
}

// Flags 19 and 0 are set beforehand, then cleared stages that would not set them (8 with 3
// retries, 11 with 45) are recorded, so RecordStageClear must not reset them.
TEST(ClearFlags, AFlagOnceSetStays) {
  Game g{};
  g.clear_flags[19] = 1;
  g.clear_flags[0] = 1;
  g.stage_no = 8;
  g.retry_count = 3;
  RecordStageClear(g);
  g.stage_no = 11;
  g.retry_count = 45;
  RecordStageClear(g);
  EXPECT_EQ(g.clear_flags[19], 1);
  EXPECT_EQ(g.clear_flags[0], 1);
}

}  // namespace
