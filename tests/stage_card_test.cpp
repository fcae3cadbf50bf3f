// The stage card behind the field: which planets a stage hands it, the approach
// frame by frame, the sun's growth along the chain, the static card's flags,
// and the info panel's lines read back from the glyphs it draws.
#include "game/play/stage_card.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "distinct_handles.h"
#include "game/play/info_panel.h"
#include "game/text/bitmap_text.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"

namespace {

// Marks a side of the card that has no planet to draw, used in the expected incoming and outgoing
// columns.
constexpr int kNone = kNoPlanet;

// One row of the table: the stage and bonus mark put into the game, then the pair StageCardPlanets
// must return.
struct PlanetsCase {
  int stage;
  int use_backdrop6;
  int incoming;
  int outgoing;
};

// Stages 2 to 11 bring their own planet and leave the one before. Stage 6 brings none and stage 7
// leaves none. After a bonus stage (mark 1, stage 3) no planet is left. A bonus stage such as 24
// leaves stage 4 whether or not the mark is set, while 26 has neither side.
TEST(StageCardPlanets, PlanetStagesLeaveTheirPredecessorAndBonusStagesTheirPlanet) {
  const PlanetsCase cases[] = {
      {1, 0, 1, kNone},                                         // nothing before pluto
      {2, 0, 2, 1},       {5, 0, 5, 4},      {6, 0, kNone, 5},  // the belt has no picture
      {7, 0, 7, kNone},                                         // nor does it leave one
      {11, 0, 11, 10},    {3, 1, 3, kNone},                     // after a bonus stage
      {21, 1, kNone, 1},  {24, 0, kNone, 4}, {28, 1, kNone, 8}, {26, kNone, kNone, kNone},
      {12, 0, kNone, 11},
  };
  // A fresh Game for each row keeps one case's fields from reaching the next.
  for (const PlanetsCase& c : cases) {
    Game g{};
    g.stage_no = c.stage;
    g.play.use_backdrop6 = c.use_backdrop6;
    const CardPlanets planets = StageCardPlanets(g);
    EXPECT_EQ(planets.incoming, c.incoming) << "stage " << c.stage;
    EXPECT_EQ(planets.outgoing, c.outgoing) << "stage " << c.stage;
  }
}

// One planet drawn about its pivot.
struct PlanetDraw {
  int planet;
  int pivot_x, pivot_y;
  double scale;
};

// Gives every asset a distinct handle, so each draw in the journal can be traced back to the
// picture it used.
class StageCard : public testing::Test {
 protected:
  void SetUp() override {
    StartGame(g);
    GiveDistinctHandles(g);
  }
  // Which stage a handle is the picture of; -1 for any other picture.
  int PlanetOf(int handle) const {
    // Stage 6 is skipped because the belt has no picture. The lowest stage with a matching handle
    // wins, so pictures that share a handle all read as that stage.
    for (int stage = 1; stage <= 11; ++stage) {
      if (stage != 6 && g.assets.stage_bg[stage] == handle) return stage;
    }
    return -1;
  }
  // Clears the journals first so that Planets and TextRows see only this one draw of the card.
  void DrawCard() {
    ProbeClearJournals();
    const CardPlanets planets = StageCardPlanets(g);
    DrawStageCard(g, planets.incoming, planets.outgoing);
  }
  // Keeps only pivot draws, in journal order, since the cases compare them index by index. Each
  // draw must be centred at 303,204 with no rotation and with alpha.
  std::vector<PlanetDraw> Planets() const {
    std::vector<PlanetDraw> out;
    for (const DrawCall& c : ProbeDrawJournal()) {
      if (c.op != DrawOp::AboutPivot) continue;
      EXPECT_EQ(c.x, 303);
      EXPECT_EQ(c.y, 204);
      EXPECT_EQ(c.angle, 0.0);
      EXPECT_EQ(c.use_alpha, 1);
      out.push_back({PlanetOf(c.handle), c.pivot_x, c.pivot_y, c.scale});
    }
    return out;
  }
  // The detail-font lines drawn, by row: the text read back from the glyphs.
  std::map<int, std::string> TextRows() const {
    // Maps each glyph cell back to a printable byte. Bytes are visited in rising order, so a cell
    // keeps the first byte that maps to it and a later byte with the same cell reads back as that
    // earlier one.
    std::map<int, char> glyph_chars;
    for (int byte = 0x20; byte < 0x7F; ++byte) {
      const int cell = DetailGlyphMap(static_cast<unsigned char>(byte));
      if (glyph_chars.count(cell) == 0 || byte == ' ') glyph_chars[cell] = static_cast<char>(byte);
    }
    std::map<int, std::string> rows;
    std::map<int, int> next_x;
    for (const DrawCall& c : ProbeDrawJournal()) {
      if (c.op != DrawOp::At) continue;
      int cell = -1;
      // Scans all 50 detail-font cells and keeps the last match. Draws with any other handle are
      // skipped, so other fonts and pictures never reach the rows.
      for (int i = 0; i < 50; ++i) cell = g.assets.font_detail[i] == c.handle ? i : cell;
      if (cell < 0) continue;
      std::string& row = rows[c.y];
      // Each row starts with the x of its first glyph, e.g. "@544 mars". Rows are keyed by y.
      if (row.empty()) row = "@" + std::to_string(c.x) + " ";
      // Every glyph after the first must sit exactly kDetailFontAdvance after the one before it.
      // Blanks are therefore drawn glyphs too, which is why right-aligned numbers read like "@533
      // 248".
      EXPECT_EQ(next_x.count(c.y) ? next_x[c.y] : c.x, c.x) << "glyphs 10 apart";
      next_x[c.y] = c.x + kDetailFontAdvance;
      row += glyph_chars[cell];
    }
    return rows;
  }

  ScratchDir dir;
  HeadlessKit kit;
  // Members are destroyed in reverse order, so g goes before kit and dir.
  Game g{};
};

// The state set before one draw and the planet draws expected from it, in order.
struct ApproachCase {
  const char* what;
  int stage;
  int use_backdrop6;
  double sun_zoom;
  int frame;
  std::vector<PlanetDraw> draws;
};

// At frame f the outgoing planet is scaled 1+0.002f and the incoming one 0.002f: frame 250 gives
// 1.5 and 0.5, and frame 501 gives 2.002. The sun, pivoted at 499,499, is drawn first and grows
// 0.0002f beyond sun_zoom, e.g. 0.2008+0.02 at frame 100. When the sun is itself the incoming
// planet it grows 0.002f instead: 0.4016+0.002 at frame 1.
TEST_F(StageCard, EachApproachFrameGrowsTheOldPlanetAndBringsTheNewOne) {
  const ApproachCase cases[] = {
      {"jupiter to the belt", 6, 0, 0.0, 1, {{5, 230, 396, 1.002}}},
      {"jupiter to the belt, last frame", 6, 0, 0.0, 501, {{5, 230, 396, 2.002}}},
      {"the belt to mars", 7, 0, 0.0, 1, {{11, 499, 499, 0.0002}, {7, 230, 396, 0.002}}},
      {"uranus to saturn", 4, 0, 0.0, 250, {{3, 230, 396, 1.5}, {4, 250, 396, 0.5}}},
      {"saturn to jupiter", 5, 0, 0.0, 500, {{4, 250, 396, 2.0}, {5, 230, 396, 1.0}}},
      {"earth to venus",
       9,
       0,
       0.2008,
       100,
       {{11, 499, 499, 0.2008 + 0.02}, {8, 230, 396, 1.2}, {9, 230, 396, 0.2}}},
      {"mercury to the sun", 11, 0, 0.4016, 1, {{11, 499, 499, 0.4036}}},
      {"mercury to the sun, last frame", 11, 0, 0.4016, 501, {{11, 499, 499, 1.4036}}},
      {"pluto to its moons", 21, 1, 0.0, 1, {{1, 230, 396, 1.002}}},
      {"saturn to its moons", 24, 1, 0.0, 10, {{4, 250, 396, 1.02}}},
      {"pluto's moons to neptune", 2, 1, 0.0, 1, {{2, 230, 396, 0.002}}},
      {"the earth's moon to venus", 9, 1, 0.3, 2, {{11, 499, 499, 0.3004}, {9, 230, 396, 0.004}}},
  };
  for (const ApproachCase& c : cases) {
    SCOPED_TRACE(c.what);
    g.stage_no = c.stage;
    g.play.use_backdrop6 = c.use_backdrop6;
    g.play.sun_zoom = c.sun_zoom;
    g.play.approach_frame = c.frame;
    DrawCard();
    const std::vector<PlanetDraw> draws = Planets();
    ASSERT_EQ(draws.size(), c.draws.size());
    for (size_t i = 0; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].planet, c.draws[i].planet) << "draw " << i;
      EXPECT_EQ(draws[i].pivot_x, c.draws[i].pivot_x) << "draw " << i;
      EXPECT_EQ(draws[i].pivot_y, c.draws[i].pivot_y) << "draw " << i;
      EXPECT_NEAR(draws[i].scale, c.draws[i].scale, 1e-12) << "draw " << i;
    }
    const std::map<int, std::string> rows = TextRows();
    // Throughout the approach only the two loading rows appear, never the info panel.
    const std::map<int, std::string> loading = {{350, "@554 data"}, {370, "@538 loading_"}};
    EXPECT_EQ(rows, loading) << "no panel during the approach";
    // Each draw advances the frame by one, and the draw of frame 501 resets it to 0.
    EXPECT_EQ(g.play.approach_frame, c.frame == 501 ? 0 : c.frame + 1);
  }
}

// Failed pictures all hold -1: the card still tells the planets apart by stage.
TEST_F(StageCard, PlanetsAreToldApartByStageEvenWhenEveryPictureFailed) {
  // With every handle -1, PlanetOf reads each draw as stage 1, so only the draw count and the
  // pivots can be checked.
  for (int& h : g.assets.stage_bg) h = -1;
  g.stage_no = 10;
  g.play.approach_frame = 1;
  DrawCard();
  // Stage 10 draws the sun, the outgoing venus and the incoming mercury. Mercury is counted as a
  // planet even though its handle matches the sun's.
  EXPECT_EQ(Planets().size(), 3u) << "sun, venus and mercury: mercury is not the sun";
  g.stage_no = 5;
  g.play.approach_frame = 1;
  DrawCard();
  const std::vector<PlanetDraw> draws = Planets();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].pivot_x, 250) << "saturn goes about its own pivot";
  EXPECT_EQ(draws[1].pivot_x, 230);
}

// Arriving at mars runs frames 1 to 501. The 501st sets the frame back to 0 and adds 0.1004 to
// sun_zoom, and the next draw is the static card.
TEST_F(StageCard, AnApproachLasts501FramesThenTheStaticCardShowsThePanel) {
  g.stage_no = 7;
  g.play.approach_frame = 1;
  for (int t = 1; t <= 501; ++t) {
    ASSERT_EQ(g.play.approach_frame, t);
    DrawCard();
  }
  EXPECT_EQ(g.play.approach_frame, 0);
  EXPECT_NEAR(g.play.sun_zoom, 0.1004, 1e-15);
  DrawCard();
  const std::vector<PlanetDraw> draws = Planets();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].planet, 7);
  EXPECT_EQ(draws[0].scale, 1.0);
  EXPECT_EQ(draws[1].planet, 11) << "the sun over the planet";
  EXPECT_EQ(draws[1].scale, g.play.sun_zoom);
  EXPECT_EQ(TextRows().at(303), "@544 mars");
}

TEST_F(StageCard, TheSunGrowsAtTheEndOfEveryApproachFromMarsInwards) {
  // stage, sun_zoom once its approach is over; a bonus stage changes nothing.
  const std::pair<int, double> chain[] = {{5, 0.0},    {6, 0.0},    {7, 0.1004},  {27, 0.1004},
                                          {8, 0.2008}, {9, 0.3012}, {10, 0.4016}, {11, 1.4056}};
  g.play.sun_zoom = 0.0;
  for (const auto& [stage, zoom] : chain) {
    g.stage_no = stage;
    // Stage numbers above 20 are the bonus stages, so they carry the mark.
    g.play.use_backdrop6 = stage > 20 ? 1 : 0;
    g.play.approach_frame = 1;
    // Plays a whole approach; a further draw then shows the static card.
    for (int t = 1; t <= kApproachFrames; ++t) DrawCard();
    EXPECT_NEAR(g.play.sun_zoom, zoom, 1e-12) << "stage " << stage;
    DrawCard();
    EXPECT_NEAR(g.play.sun_zoom, zoom, 1e-12) << "the static card leaves it";
  }
}

struct StaticCase {
  int stage;
  double sun_zoom;
  std::vector<PlanetDraw> draws;
};

// The static card draws its planet at scale 1, followed from mars on by the sun at sun_zoom. The
// sun's own stage draws only the sun, while the belt and bonus stages draw no planet.
TEST_F(StageCard, TheStaticCardShowsThePlanetWithTheSunFromMarsInwards) {
  const StaticCase cases[] = {
      {1, 0.0, {{1, 230, 396, 1.0}}},
      {4, 0.0, {{4, 250, 396, 1.0}}},
      {6, 0.0, {}},
      {7, 0.0, {{7, 230, 396, 1.0}, {11, 499, 499, 0.0}}},  // a replay: the sun at scale 0
      {8, 0.2008, {{8, 230, 396, 1.0}, {11, 499, 499, 0.2008}}},
      {11, 1.4056, {{11, 499, 499, 1.4056}}},
      {21, 0.0, {}},
      {28, 0.3, {}},
  };
  for (const StaticCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage);
    g.stage_no = c.stage;
    g.play.sun_zoom = c.sun_zoom;
    g.play.approach_frame = 0;
    DrawCard();
    const std::vector<PlanetDraw> draws = Planets();
    ASSERT_EQ(draws.size(), c.draws.size());
    for (size_t i = 0; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].planet, c.draws[i].planet);
      EXPECT_EQ(draws[i].pivot_x, c.draws[i].pivot_x);
      EXPECT_EQ(draws[i].scale, c.draws[i].scale);
    }
  }
}

// Only the static card of a planet stage clears the bonus mark; during an approach, or on a bonus
// stage, the mark stays. Only the sun's static card sets sun_storm.
TEST_F(StageCard, OnlyAStaticPlanetCardClearsTheBonusMarkAndOnlyTheSunsStartsTheStorm) {
  struct Case {
    int stage;
    int approach_frame;
    int backdrop6_after;
    int storm_after;
  };
  const Case cases[] = {{3, 0, 0, 0},  {3, 5, 1, 0},  {11, 5, 1, 0},
                        {11, 0, 0, 1}, {22, 0, 1, 0}, {28, 0, 1, 0}};
  for (const Case& c : cases) {
    g.stage_no = c.stage;
    g.play.approach_frame = c.approach_frame;
    g.play.use_backdrop6 = 1;
    g.play.sun_storm = 0;
    DrawCard();
    EXPECT_EQ(g.play.use_backdrop6, c.backdrop6_after) << "stage " << c.stage;
    EXPECT_EQ(g.play.sun_storm, c.storm_after) << "stage " << c.stage;
  }
}

struct PanelCase {
  int stage;
  std::map<int, std::string> rows;
};

// Calls DrawStageInfo directly. The title sits at x 544, row 303, and the lines at x 533 run 15
// apart from row 321. Stage 22 has six rows in all, where the others have nine.
TEST_F(StageCard, ThePanelReadsItsStagesLines) {
  const PanelCase cases[] = {
      {1,
       {{303, "@544 pluto"},
        {321, "@533 orbital"},
        {336, "@533 period:yr"},
        {351, "@533       248"},
        {366, "@533 surface"},
        {381, "@533 temp.mean"},
        {396, "@533        44"},
        {411, "@533 r.m.mass"},
        {426, "@533   0.00218"}}},
      {6,
       {{303, "@544 asteroid"},
        {321, "@533 region of"},
        {336, "@533 the solar"},
        {351, "@533 system"},
        {366, "@533 located"},
        {381, "@533 roughly"},
        {396, "@533 between"},
        {411, "@533 mars and"},
        {426, "@533 jupiter_"}}},
      {11,
       {{303, "@544 sun"},
        {321, "@533 gravity"},
        {336, "@533     27.94"},
        {351, "@533 absolute"},
        {366, "@533 magnitude"},
        {381, "@533      4.83"},
        {396, "@533 surface"},
        {411, "@533 temp.mean"},
        {426, "@533     5,778"}}},
      {22,
       {{303, "@544 neptune"},
        {321, "@533 has 13"},
        {336, "@533 moons."},
        {351, "@533 keywords:"},
        {366, "@533 more than"},
        {381, "@533 5,000 pts"}}},
      {28,
       {{303, "@544 earth"},
        {321, "@533 has a"},
        {336, "@533 satellite."},
        {351, "@533 keywords:"},
        {366, "@533 come and"},
        {381, "@533 go"},
        {396, "@533 a lot"},
        {411, "@533 up and"},
        {426, "@533 down"}}},
      {26,
       {{303, "@544 caution"},
        {321, "@533 this"},
        {336, "@533 place"},
        {351, "@533 cannot"},
        {366, "@533 become"},
        {381, "@533 clear."},
        {396, "@533 i dont"},
        {411, "@533 know what"},
        {426, "@533 happens_"}}},
  };
  for (const PanelCase& c : cases) {
    g.stage_no = c.stage;
    ProbeClearJournals();
    DrawStageInfo(g);
    EXPECT_EQ(TextRows(), c.rows) << "stage " << c.stage;
  }
}

// The earth's last row, 426, gives way to a population counter drawn with the mini digits at y
// 430.
TEST_F(StageCard, TheEarthsPanelEndsInItsPopulationCounter) {
  g.stage_no = 8;
  g.play.pop_high = 7026;
  g.play.pop_low = 14450;
  ProbeClearJournals();
  DrawStageInfo(g);
  const std::map<int, std::string> rows = TextRows();
  EXPECT_EQ(rows.size(), 8u) << "the title and seven lines";
  EXPECT_EQ(rows.at(411), "@533 populated");
  EXPECT_EQ(rows.count(426), 0u);
  std::string digits;
  for (const DrawCall& c : ProbeDrawJournal()) {
    for (int d = 0; d < 10; ++d) {
      // Prepending each digit found gives "7026014450" for pop_high 7026 and pop_low 14450, which
      // shows the low part padded to six digits as 014450.
      if (c.handle == g.assets.digits_mini[d] && c.y == 430) digits.insert(digits.begin(), '0' + d);
    }
  }
  EXPECT_EQ(digits, "7026014450");
}

}  // namespace
