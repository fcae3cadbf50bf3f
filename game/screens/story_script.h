// The story's script: the lines of every page of the four story parts, in both
// languages. The story scene reads it; nothing else does.
//
// Parts: 0 the opening, 1 the earth's sad ending, 2 the earth interlude, 3 the
// sun ending (the values of `story_part`). Page k of a part goes with picture k
// of that part's strip. Line k of a page is drawn at (75, 350 + 20 * k):
//   - Japanese lines are romanised kana tokens, drawn with DrawKanaText; each is
//     at most kKanaMaxLineTokens tokens and holds only tokens that name a glyph.
//   - English lines are drawn with DrawDetailText; each is at most
//     kStoryMaxEnglishChars characters, all lower case, of the detail sheet's
//     letters, digits, punctuation and spaces.
// A page may have no line in one language; its picture is then shown alone.
//
// Use the accessors below rather than the table: they answer every part, page,
// language and line number, in range or not, without reading outside the table.
#pragma once

#include "game/core/game.h"

constexpr int kStoryPartCount = 4;
constexpr int kStoryMaxPages = 14;  // the sad ending's
constexpr int kStoryMaxLines = 6;   // 350 + 20 * 5 is the lowest line that fits the window
constexpr int kStoryMaxEnglishChars = 54;

struct StoryPage {
  // The used lines first, then nullptr.
  const char* japanese[kStoryMaxLines];
  const char* english[kStoryMaxLines];
};

struct StoryPartScript {
  int page_count;
  StoryPage pages[kStoryMaxPages];  // entries from page_count on are empty
};

// Indexed by `story_part`.
extern const StoryPartScript story_pages[kStoryPartCount];

// Pages of a part; 0 for a part outside 0-3.
int StoryPageCount(int part);
// Lines of a page in a language (kLanguageJapanese or kLanguageEnglish); 0 for
// a part, page or language outside the script.
int StoryLineCount(int part, int page, int language);
// Line `line` of a page, or nullptr when there is no such line.
const char* StoryLine(int part, int page, int language, int line);
