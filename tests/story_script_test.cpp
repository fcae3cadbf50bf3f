// The story script: its shape per part, page and language, and that every line
// fits the window and draws only real glyphs in its font.
#include "game/screens/story_script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/text/bitmap_text.h"
#include "game/text/kana_text.h"

namespace {

struct PageShape {
  int japanese;
  int english;
};

// Lines per page, Japanese and English, as the story is told.
const std::vector<std::vector<PageShape>>& ScriptShape() {
  static const std::vector<std::vector<PageShape>> shape = {
      // 0: the opening
      {{3, 6}, {4, 5}, {5, 6}},
      // 1: the earth's sad ending
      {{1, 1},
       {1, 0},
       {1, 1},
       {1, 0},
       {1, 1},
       {1, 0},
       {1, 3},
       {1, 0},
       {1, 2},
       {1, 0},
       {1, 2},
       {1, 0},
       {0, 1},
       {1, 0}},
      // 2: the earth interlude
      {{3, 3}, {4, 5}, {4, 6}, {5, 6}, {3, 6}},
      // 3: the sun ending
      {{1, 1}, {1, 3}, {4, 5}, {1, 1}, {1, 1}, {5, 6}, {5, 5}, {1, 1}},
  };
  return shape;
}

std::string Where(int part, int page, const char* language, int line) {
  return "part " + std::to_string(part) + " page " + std::to_string(page) + " " + language +
         " line " + std::to_string(line);
}

TEST(StoryScriptTest, PartsPagesAndLinesHaveTheirCounts) {
  ASSERT_EQ(ScriptShape().size(), static_cast<size_t>(kStoryPartCount));
  for (int part = 0; part < kStoryPartCount; ++part) {
    const auto& pages = ScriptShape()[part];
    ASSERT_EQ(StoryPageCount(part), static_cast<int>(pages.size())) << "part " << part;
    for (int page = 0; page < StoryPageCount(part); ++page) {
      EXPECT_EQ(StoryLineCount(part, page, kLanguageJapanese), pages[page].japanese)
          << Where(part, page, "japanese", 0);
      EXPECT_EQ(StoryLineCount(part, page, kLanguageEnglish), pages[page].english)
          << Where(part, page, "english", 0);
    }
  }
}

// The counts come from the table itself: no line may hide after an empty entry,
// and no page may sit beyond a part's count.
TEST(StoryScriptTest, TableHoldsNoStrayLines) {
  for (int part = 0; part < kStoryPartCount; ++part) {
    const StoryPartScript& script = story_pages[part];
    ASSERT_LE(script.page_count, kStoryMaxPages);
    for (int page = 0; page < kStoryMaxPages; ++page) {
      for (const char* const* lines : {script.pages[page].japanese, script.pages[page].english}) {
        bool ended = page >= script.page_count;
        for (int line = 0; line < kStoryMaxLines; ++line) {
          if (lines[line] == nullptr) ended = true;
          EXPECT_TRUE(lines[line] == nullptr || !ended) << Where(part, page, "either", line);
        }
      }
    }
  }
}

TEST(StoryScriptTest, EnglishLinesFitAndDrawOnlyRealGlyphs) {
  for (int part = 0; part < kStoryPartCount; ++part) {
    for (int page = 0; page < StoryPageCount(part); ++page) {
      for (int line = 0; line < StoryLineCount(part, page, kLanguageEnglish); ++line) {
        const char* text = StoryLine(part, page, kLanguageEnglish, line);
        const std::string where = Where(part, page, "english", line);
        ASSERT_NE(text, nullptr) << where;
        EXPECT_GT(std::strlen(text), 0u) << where;
        EXPECT_LE(std::strlen(text), static_cast<size_t>(kStoryMaxEnglishChars)) << where;
        // Only the space may fall to the blank cell; a capital would vanish.
        for (const char* p = text; *p != '\0'; ++p) {
          if (*p == ' ') continue;
          EXPECT_NE(DetailGlyphMap(static_cast<unsigned char>(*p)), kUnmappedGlyphCell)
              << where << ": '" << *p << "' in \"" << text << '"';
        }
      }
    }
  }
}

TEST(StoryScriptTest, JapaneseLinesFitAndSpellOnlyRealKana) {
  for (int part = 0; part < kStoryPartCount; ++part) {
    for (int page = 0; page < StoryPageCount(part); ++page) {
      for (int line = 0; line < StoryLineCount(part, page, kLanguageJapanese); ++line) {
        const char* text = StoryLine(part, page, kLanguageJapanese, line);
        const std::string where = Where(part, page, "japanese", line);
        ASSERT_NE(text, nullptr) << where;
        EXPECT_GT(KanaTokenCount(text), 0) << where;
        EXPECT_LE(KanaTokenCount(text), kKanaMaxLineTokens) << where << ": " << text;
        EXPECT_TRUE(KanaLineIsValid(text)) << where << ": " << text;
      }
    }
  }
}

// Title lines are framed by "~" in both languages.
TEST(StoryScriptTest, TitleLinesAreFramed) {
  const int title_pages[][2] = {{0, 2}, {1, 0}, {2, 0}};
  for (const auto& at : title_pages) {
    for (int language : {kLanguageJapanese, kLanguageEnglish}) {
      const char* text = StoryLine(at[0], at[1], language, 0);
      ASSERT_NE(text, nullptr) << Where(at[0], at[1], "title", 0);
      const size_t length = std::strlen(text);
      ASSERT_GE(length, 2u);
      EXPECT_EQ(text[0], '~') << text;
      EXPECT_EQ(text[length - 1], '~') << text;
    }
  }
}

// On the sad ending, the second nostalgic page repeats the first in Japanese.
TEST(StoryScriptTest, SadEndingRepeatsTheNostalgicLine) {
  EXPECT_STREQ(StoryLine(1, 2, kLanguageJapanese, 0), StoryLine(1, 1, kLanguageJapanese, 0));
}

// A damaged settings file or a stray story_part must not index outside the table.
TEST(StoryScriptTest, AccessorsAnswerOutsideTheScript) {
  EXPECT_EQ(StoryPageCount(-1), 0);
  EXPECT_EQ(StoryPageCount(kStoryPartCount), 0);
  EXPECT_EQ(StoryLineCount(0, 3, kLanguageEnglish), 0);
  EXPECT_EQ(StoryLineCount(0, -1, kLanguageEnglish), 0);
  EXPECT_EQ(StoryLineCount(1, 13, kLanguageEnglish), 0);
  EXPECT_EQ(StoryLineCount(0, 0, 0), 0);
  EXPECT_EQ(StoryLineCount(0, 0, 3), 0);
  EXPECT_EQ(StoryLine(0, 0, kLanguageEnglish, 6), nullptr);
  EXPECT_EQ(StoryLine(0, 0, kLanguageEnglish, -1), nullptr);
  EXPECT_EQ(StoryLine(1, 1, kLanguageEnglish, 0), nullptr);
  EXPECT_EQ(StoryLine(5, 0, kLanguageJapanese, 0), nullptr);
  EXPECT_NE(StoryLine(0, 0, kLanguageEnglish, 5), nullptr);
}

}  // namespace
