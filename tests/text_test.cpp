// Bitmap-font text and numbers, checked glyph by glyph through the draw journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "game/text/bitmap_text.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/text_helpers.h"

namespace {

using TextOperation = void (*)(const Game&, int, int, const char*);

// A glyph expected at pen offset dx from the text's x.
struct Expected {
  int cell;
  int dx;
};

// One text operation on one string, with every expected glyph from a single sheet in drawing
// order.
struct TextCase {
  const char* name;
  TextOperation draw;
  GlyphSheet sheet;
  const char* text;
  std::vector<Expected> glyphs;
};

// Turns the case's relative offsets into the absolute draws the journal should hold for text at
// (x, y), all on row y.
std::vector<GlyphDraw> Place(const TextCase& c, int x, int y) {
  std::vector<GlyphDraw> out;
  for (const Expected& e : c.glyphs) out.push_back({c.sheet, e.cell, x + e.dx, y});
  return out;
}

// Built once and shared by every test. Detail sheets advance 10 pixels per byte and system sheets
// 30. On a system sheet a byte with no cell keeps its place but draws nothing, so "a b" puts b at
// 60 and the tilde title starts at 30.
const std::vector<TextCase>& TextCases() {
  static const std::vector<TextCase> cases = {
      // The space advances like a glyph: blank cell 45 on a detail sheet, nothing on a system
      // sheet.
      {"space on detail", DrawDetailText, GlyphSheet::Detail, "a b", {{0, 0}, {45, 10}, {1, 20}}},
      {"space on system", DrawSystemFont01Text, GlyphSheet::Sys1, "a b", {{0, 0}, {1, 60}}},
      {"retry prompt",
       DrawSystemFont02Text,
       GlyphSheet::Sys2,
       "r:retry",
       {{17, 0}, {32, 30}, {17, 60}, {4, 90}, {19, 120}, {17, 150}, {24, 180}}},
      // The two maps disagree on punctuation; digits agree.
      {"digits and comma on detail",
       DrawDetailText,
       GlyphSheet::Detail,
       "5,778",
       {{40, 0}, {28, 10}, {42, 20}, {42, 30}, {43, 40}}},
      {"digits and comma on system",
       DrawSystemFont01Text,
       GlyphSheet::Sys1,
       "5,778",
       {{40, 0}, {29, 30}, {42, 60}, {42, 90}, {43, 120}}},
      {"tilde title on detail",
       DrawDetailText,
       GlyphSheet::Detail,
       "~it_is earth_!!~",
       {{32, 0},
        {8, 10},
        {19, 20},
        {29, 30},
        {8, 40},
        {18, 50},
        {45, 60},
        {4, 70},
        {0, 80},
        {17, 90},
        {19, 100},
        {7, 110},
        {29, 120},
        {30, 130},
        {30, 140},
        {32, 150}}},
      {"tilde title on system keeps the tildes' places",
       DrawSystemFont01Text,
       GlyphSheet::Sys1,
       "~it_is earth_!!~",
       {{8, 30},
        {19, 60},
        {30, 90},
        {8, 120},
        {18, 150},
        {4, 210},
        {0, 240},
        {17, 270},
        {19, 300},
        {7, 330},
        {30, 360},
        {26, 390},
        {26, 420}}},
      // Upper case is never folded to lower case.
      {"capital on detail",
       DrawDetailText,
       GlyphSheet::Detail,
       "I am",
       {{45, 0}, {45, 10}, {0, 20}, {12, 30}}},
      {"capital on system", DrawSystemFont01Text, GlyphSheet::Sys1, "I am", {{0, 60}, {12, 90}}},
      {"detail punctuation",
       DrawDetailPlusText,
       GlyphSheet::DetailPlus,
       ".:,_!?~",
       {{26, 0}, {27, 10}, {28, 20}, {29, 30}, {30, 40}, {31, 50}, {32, 60}}},
      {"system punctuation",
       DrawSystemFont02Text,
       GlyphSheet::Sys2,
       "!?.,_\":;/",
       {{26, 0},
        {27, 30},
        {28, 60},
        {29, 90},
        {30, 120},
        {31, 150},
        {32, 180},
        {33, 210},
        {34, 240}}},
      {"system-only characters fall to the blank on detail",
       DrawDetailText,
       GlyphSheet::Detail,
       "\";/-",
       {{45, 0}, {45, 10}, {45, 20}, {45, 30}}},
      {"high and control bytes on detail",
       DrawDetailText,
       GlyphSheet::Detail,
       "\x80\xff\t\x7f"
       "z",
       {{45, 0}, {45, 10}, {45, 20}, {45, 30}, {25, 40}}},
      {"high and control bytes on system",
       DrawSystemFont01Text,
       GlyphSheet::Sys1,
       "\x80\xff\t-z",
       {{25, 120}}},
      {"leading spaces right-align on detail",
       DrawDetailText,
       GlyphSheet::Detail,
       "  9",
       {{45, 0}, {45, 10}, {44, 20}}},
      {"all digits",
       DrawSystemFont01Text,
       GlyphSheet::Sys1,
       "0123456789",
       {{35, 0},
        {36, 30},
        {37, 60},
        {38, 90},
        {39, 120},
        {40, 150},
        {41, 180},
        {42, 210},
        {43, 240},
        {44, 270}}},
      {"empty text", DrawDetailText, GlyphSheet::Detail, "", {}},
  };
  return cases;
}

// Each test gets a fresh kit, Game and fake handles from GlyphJournalTest.
class TextTest : public GlyphJournalTest {};

TEST_F(TextTest, EveryByteTakesOnePlaceAndDrawsItsCell) {
  for (const TextCase& c : TextCases()) {
    // SetUp clears the journal only once, so each case clears it again to see its own draws alone.
    ProbeClearJournals();
    // The origin sits away from zero, so a glyph placed without adding x or y would not match.
    c.draw(g_, 37, 91, c.text);
    EXPECT_EQ(JournaledGlyphs(), Place(c, 37, 91)) << c.name;
    EXPECT_TRUE(JournalDrawsTransparentWithoutBlendChanges()) << c.name;
  }
}

TEST_F(TextTest, EachOperationDrawsFromItsOwnSheet) {
  struct {
    TextOperation draw;
    GlyphSheet sheet;
  } const operations[] = {{DrawSystemFont01Text, GlyphSheet::Sys1},
                          {DrawSystemFont02Text, GlyphSheet::Sys2},
                          {DrawDetailText, GlyphSheet::Detail},
                          {DrawDetailPlusText, GlyphSheet::DetailPlus}};
  for (const auto& op : operations) {
    ProbeClearJournals();
    op.draw(g_, 0, 0, "q");
    // ASSERT, not EXPECT, so [0] is never read from an empty result.
    ASSERT_EQ(JournaledGlyphs().size(), 1u);
    EXPECT_EQ(JournaledGlyphs()[0].sheet, op.sheet);
  }
}

TEST_F(TextTest, TextKeepsTheCallersFade) {
  // The blend mode is set before the clear, so this call is not journaled; every later draw must
  // carry mode and parameter 77 unchanged and be a plain draw, never a blend change.
  SetBlendMode(kBlendAlpha, 77);
  ProbeClearJournals();
  DrawDetailPlusText(g_, 256, 300, "press any key");
  DrawSystemFont01Text(g_, 205, 190, "achieved");
  ASSERT_FALSE(ProbeDrawJournal().empty());
  for (const DrawCall& call : ProbeDrawJournal()) {
    EXPECT_EQ(call.op, DrawOp::At);
    EXPECT_EQ(call.blend_mode, kBlendAlpha);
    EXPECT_EQ(call.blend_param, 77);
  }
}

TEST_F(TextTest, NullTextDrawsNothing) {
  // Null text must make no kit call at all, not even a draw with a blank handle.
  DrawDetailText(g_, 0, 0, nullptr);
  DrawSystemFont01Text(g_, 0, 0, nullptr);
  EXPECT_TRUE(ProbeDrawJournal().empty());
}

// A sheet that failed to load holds -1 in every entry: nothing shows, and the
// text still takes its place without touching anything else.
TEST_F(TextTest, FailedSheetDrawsNothingVisible) {
  for (int& handle : g_.assets.font_detail) handle = -1;
  DrawDetailText(g_, 10, 10, "lost");
  // Draws may still be journaled, but only with -1, which JournaledGlyphs drops because it lies
  // below the fake range.
  for (const DrawCall& call : ProbeDrawJournal()) EXPECT_EQ(call.handle, -1);
  EXPECT_TRUE(JournaledGlyphs().empty());
}

// Every cell below 45 belongs to exactly one byte (the name alphabet relies on
// this for the system map), and every other byte falls to 45.
TEST(GlyphMapTest, MapsAreOneToOneOntoTheirCells) {
  struct {
    const char* name;
    int (*map)(unsigned char);
    std::vector<int> cells_without_character;
  } const maps[] = {{"system", SystemGlyphMap, {}}, {"detail", DetailGlyphMap, {33, 34}}};
  for (const auto& m : maps) {
    // Counters for cells 0 through 45; the ASSERTs stop any out-of-range cell before it indexes
    // them.
    int bytes_per_cell[46] = {};
    for (int byte = 0; byte < 256; ++byte) {
      const int cell = m.map(static_cast<unsigned char>(byte));
      ASSERT_GE(cell, 0) << m.name << " byte " << byte;
      ASSERT_LE(cell, kUnmappedGlyphCell) << m.name << " byte " << byte;
      ++bytes_per_cell[cell];
    }
    // The unmapped cell is left out, since many bytes fall to it.
    for (int cell = 0; cell < kUnmappedGlyphCell; ++cell) {
      const bool empty =
          std::find(m.cells_without_character.begin(), m.cells_without_character.end(), cell) !=
          m.cells_without_character.end();
      EXPECT_EQ(bytes_per_cell[cell], empty ? 0 : 1) << m.name << " cell " << cell;
    }
  }
  // Upper case has no system cell. The space has no detail cell and reaches the blank 45 only as
  // the unmapped fallback.
  EXPECT_EQ(SystemGlyphMap('A'), kUnmappedGlyphCell);
  EXPECT_EQ(DetailGlyphMap(' '), kUnmappedGlyphCell);
}

// ---- Numbers ----------------------------------------------------------------

struct NumberCase {
  int value;
  std::vector<Expected> digits;  // dx from the units digit's x, leftwards negative
};

// Digit cells 35 to 44 stand for 0 to 9, drawn right to left 30 pixels apart. For example, 1234
// puts 4 (cell 39) at 0 and 3 (cell 38) at -30, and continues leftwards. INT_MIN is included
// because it has no positive int counterpart.
const std::vector<NumberCase>& NumberCases() {
  static const std::vector<NumberCase> cases = {
      {0, {{35, 0}}},
      {7, {{42, 0}}},
      {10, {{35, 0}, {36, -30}}},
      {1234, {{39, 0}, {38, -30}, {37, -60}, {36, -90}}},
      {2147483647,
       {{42, 0},
        {39, -30},
        {41, -60},
        {38, -90},
        {43, -120},
        {39, -150},
        {42, -180},
        {39, -210},
        {36, -240},
        {37, -270}}},
      // Only a damaged ranking file holds a negative score; it shows as 0.
      {-5, {{35, 0}}},
      {INT_MIN, {{35, 0}}},
  };
  return cases;
}

TEST_F(TextTest, SystemNumberRunsLeftFromTheUnitsDigit) {
  for (const NumberCase& c : NumberCases()) {
    ProbeClearJournals();
    // (587, 140) is where the units digit goes; every digit comes from the second system sheet.
    DrawSystemNumber(g_, 587, 140, c.value);
    std::vector<GlyphDraw> expected;
    for (const Expected& e : c.digits)
      expected.push_back({GlyphSheet::Sys2, e.cell, 587 + e.dx, 140});
    EXPECT_EQ(JournaledGlyphs(), expected) << c.value;
    EXPECT_TRUE(JournalDrawsTransparentWithoutBlendChanges()) << c.value;
  }
}

// DrawAchievementNumber takes no position: the units digit lands at (220, 460) and each higher
// digit 10 pixels further left, on the detail-plus sheet. For example, 100 puts 0 at 220, 0 at 210
// and 1 (cell 36) at 200, and a negative value shows as a single 0.
TEST_F(TextTest, AchievementNumberStandsBetweenItsLabels) {
  struct {
    int value;
    std::vector<GlyphDraw> glyphs;
  } const cases[] = {
      {100,
       {{GlyphSheet::DetailPlus, 35, 220, 460},
        {GlyphSheet::DetailPlus, 35, 210, 460},
        {GlyphSheet::DetailPlus, 36, 200, 460}}},
      {5, {{GlyphSheet::DetailPlus, 40, 220, 460}}},
      {0, {{GlyphSheet::DetailPlus, 35, 220, 460}}},
      {-1, {{GlyphSheet::DetailPlus, 35, 220, 460}}},
  };
  for (const auto& c : cases) {
    // Cleared per value, so each result holds only that number's digits.
    ProbeClearJournals();
    DrawAchievementNumber(g_, c.value);
    EXPECT_EQ(JournaledGlyphs(), c.glyphs) << c.value;
  }
}

}  // namespace
