// Kana lines: the token grammar, the repeat of the last glyph for a spelling
// that names none, and the line end, checked glyph by glyph through the journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/text/kana_text.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/text_helpers.h"

namespace {

// Kana-sheet tokens in cell order; "" marks the two cells no token reaches.
const char* const kTokensByCell[115] = {
    "a",   "i",   "u",   "e",  "o",  "ka", "ki", "ku", "ke", "ko", "sa",  "si",  "su",  "se", "so",
    "ta",  "ti",  "tu",  "te", "to", "na", "ni", "nu", "ne", "no", "ha",  "hi",  "hu",  "he", "ho",
    "ma",  "mi",  "mu",  "me", "mo", "ra", "ri", "ru", "re", "ro", "ya",  "yu",  "yo",  "wa", "wo",
    "^ya", "^yu", "^yo", "x",  "nn", "^a", "^i", "^u", "^e", "^o", "A",   "I",   "U",   "E",  "O",
    "Ka",  "Ki",  "Ku",  "Ke", "Ko", "Sa", "Si", "Su", "Se", "So", "Ta",  "Ti",  "Tu",  "Te", "To",
    "Na",  "Ni",  "Nu",  "Ne", "No", "Ha", "Hi", "Hu", "He", "Ho", "Ma",  "Mi",  "Mu",  "Me", "Mo",
    "Ra",  "Ri",  "Ru",  "Re", "Ro", "Ya", "Yu", "Yo", "Wa", "Wo", "^Ya", "^Yu", "^Yo", "",   "Nn",
    "^A",  "^I",  "^U",  "^E", "^O", "g",  "p",  ".",  ",",  "",
};

struct Glyph {
  GlyphSheet sheet;
  int cell;
  int dx;  // pen offset from the line's x
};

struct KanaCase {
  const char* text;
  std::vector<Glyph> glyphs;
};

constexpr GlyphSheet K = GlyphSheet::Kana;
constexpr GlyphSheet D = GlyphSheet::Detail;

const std::vector<KanaCase>& KanaCases() {
  static const std::vector<KanaCase> cases = {
      {"", {}},
      {"ka", {{K, 5, 0}}},
      // Voicing marks take a place of their own after their kana.
      {"kag", {{K, 5, 0}, {K, 110, 11}}},
      {"hep", {{K, 28, 0}, {K, 111, 11}}},
      {"ki^yu", {{K, 6, 0}, {K, 46, 11}}},
      // "ky" is a pair that names nothing; with nothing drawn before, it draws nothing.
      {"kya", {{K, 0, 11}}},
      // "nn" always takes two n's.
      {"sonnna", {{K, 14, 0}, {K, 49, 11}, {K, 20, 22}}},
      {"^yo", {{K, 47, 0}}},
      {"^Yo", {{K, 102, 0}}},
      {"^O", {{K, 109, 0}}},
      {"Nn", {{K, 104, 0}}},
      {"Wo", {{K, 99, 0}}},
      // Bytes that begin no token draw nothing and repeat nothing.
      {"a bBi", {{K, 0, 0}, {K, 1, 44}}},
      {"a\x80\xffi", {{K, 0, 0}, {K, 1, 33}}},
      {".", {{K, 112, 0}}},
      {"!", {{D, 30, 0}}},
      {"5", {{D, 40, 0}}},
      {"0123456789",
       {{D, 35, 0},
        {D, 36, 11},
        {D, 37, 22},
        {D, 38, 33},
        {D, 39, 44},
        {D, 40, 55},
        {D, 41, 66},
        {D, 42, 77},
        {D, 43, 88},
        {D, 44, 99}}},
      {"~tiki^yuu__~",
       {{D, 32, 0},
        {K, 16, 11},
        {K, 6, 22},
        {K, 46, 33},
        {K, 2, 44},
        {D, 29, 55},
        {D, 29, 66},
        {D, 32, 77}}},
      {":?", {{D, 27, 0}, {D, 31, 11}}},
      // An invalid spelling repeats the last glyph, as a kana cell.
      {"kakq", {{K, 5, 0}, {K, 5, 11}}},
      {"kqa", {{K, 0, 11}}},
      {"!kq", {{D, 30, 0}, {K, 30, 11}}},
      {"~kqo", {{D, 32, 0}, {K, 32, 11}, {K, 4, 22}}},
      {"kaKAo", {{K, 5, 0}, {K, 5, 11}, {K, 4, 22}}},
      {"awiweyi", {{K, 0, 0}, {K, 0, 11}, {K, 0, 22}, {K, 0, 33}}},
      // The repeat keeps the last valid glyph, not the last repeat.
      {"kakqkqu", {{K, 5, 0}, {K, 5, 11}, {K, 5, 22}, {K, 2, 33}}},
      // "^" with anything but a vowel or y takes two characters; "^y" with a
      // wrong third letter takes three.
      {"a^qo", {{K, 0, 0}, {K, 0, 11}, {K, 4, 22}}},
      {"a^yio", {{K, 0, 0}, {K, 0, 11}, {K, 4, 22}}},
      {"a^yAo", {{K, 0, 0}, {K, 0, 11}, {K, 4, 22}}},
      {"X^Yu", {{K, 101, 11}}},
      // A token cut short by the end of the line is invalid, and the line ends.
      {"ak", {{K, 0, 0}, {K, 0, 11}}},
      {"a^", {{K, 0, 0}, {K, 0, 11}}},
      {"a^y", {{K, 0, 0}, {K, 0, 11}}},
      {"^", {}},
      {"^y", {}},
      {"xgp.,", {{K, 48, 0}, {K, 110, 11}, {K, 111, 22}, {K, 112, 33}, {K, 113, 44}}},
  };
  return cases;
}

std::vector<GlyphDraw> Place(const std::vector<Glyph>& glyphs, int x, int y) {
  std::vector<GlyphDraw> out;
  for (const Glyph& glyph : glyphs) out.push_back({glyph.sheet, glyph.cell, x + glyph.dx, y});
  return out;
}

class KanaTest : public GlyphJournalTest {};

TEST_F(KanaTest, LinesDrawTheirTokens) {
  for (const KanaCase& c : KanaCases()) {
    ProbeClearJournals();
    DrawKanaText(g_, 75, 370, c.text);
    EXPECT_EQ(JournaledGlyphs(), Place(c.glyphs, 75, 370)) << '"' << c.text << '"';
    EXPECT_TRUE(JournalDrawsTransparentWithoutBlendChanges()) << c.text;
  }
}

TEST_F(KanaTest, EveryTokenOfTheSheetDrawsItsCell) {
  for (int cell = 0; cell < 115; ++cell) {
    if (kTokensByCell[cell][0] == '\0') continue;
    ProbeClearJournals();
    DrawKanaText(g_, 0, 0, kTokensByCell[cell]);
    const std::vector<GlyphDraw> expected = {{K, cell, 0, 0}};
    EXPECT_EQ(JournaledGlyphs(), expected) << kTokensByCell[cell];
    EXPECT_TRUE(KanaLineIsValid(kTokensByCell[cell])) << kTokensByCell[cell];
  }
}

// Nothing after the terminating zero is read, even when a token is cut there.
TEST_F(KanaTest, NothingPastTheZeroIsRead) {
  const char cut_pair[] = {'a', 'k', '\0', 'a', '\0'};
  const char cut_small[] = {'a', '^', 'y', '\0', 'o', '\0'};
  const char cut_caret[] = {'^', '\0', 'y', 'a', '\0'};
  struct {
    const char* text;
    std::vector<Glyph> glyphs;
  } const cases[] = {
      {cut_pair, {{K, 0, 0}, {K, 0, 11}}},
      {cut_small, {{K, 0, 0}, {K, 0, 11}}},
      {cut_caret, {}},
  };
  for (const auto& c : cases) {
    ProbeClearJournals();
    DrawKanaText(g_, 20, 30, c.text);
    EXPECT_EQ(JournaledGlyphs(), Place(c.glyphs, 20, 30));
  }
}

TEST_F(KanaTest, LongestLineEndsInsideTheScreen) {
  std::string line;
  for (int i = 0; i < kKanaMaxLineTokens; ++i) line += i % 2 == 0 ? "ka" : "g";
  ASSERT_EQ(KanaTokenCount(line.c_str()), 47);
  DrawKanaText(g_, 75, 350, line.c_str());
  const std::vector<GlyphDraw> glyphs = JournaledGlyphs();
  ASSERT_EQ(glyphs.size(), 47u);
  EXPECT_EQ(glyphs.back().x, 581);
}

TEST_F(KanaTest, KanaKeepsTheCallersFade) {
  SetBlendMode(kBlendAlpha, 120);
  ProbeClearJournals();
  DrawKanaText(g_, 75, 350, "~tiki^yuu__~");
  ASSERT_FALSE(ProbeDrawJournal().empty());
  for (const DrawCall& call : ProbeDrawJournal()) {
    EXPECT_EQ(call.op, DrawOp::At);
    EXPECT_EQ(call.blend_param, 120);
  }
}

TEST_F(KanaTest, NullLineDrawsNothing) {
  DrawKanaText(g_, 0, 0, nullptr);
  EXPECT_TRUE(ProbeDrawJournal().empty());
}

// The validator reads with the drawing's tokenizer: a line is valid only when
// every token names a glyph, and the count is the number of pen places.
TEST(KanaValidationTest, CountsPlacesAndRejectsWhatDrawsWrong) {
  struct {
    const char* text;
    int tokens;
    bool valid;
  } const cases[] = {
      {"", 0, true},       {"kag", 2, true},          {"ki^yu", 2, true},
      {"sonnna", 3, true}, {"~tiki^yuu__~", 8, true}, {"KaHupSeRu", 5, true},
      {"a b", 3, false},   {"kq", 1, false},          {"ak", 2, false},
      {"^", 1, false},     {"^y", 1, false},          {"^yi", 1, false},
      {"KA", 1, false},    {"Xa", 2, false},          {"nna", 2, true},
      {"n", 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KanaTokenCount(c.text), c.tokens) << c.text;
    EXPECT_EQ(KanaLineIsValid(c.text), c.valid) << c.text;
  }
}

}  // namespace
