#include "game/text/kana_text.h"

#include <cstring>

#include "game/text/bitmap_text.h"
#include "kit/kit.h"

namespace {

// Katakana cells repeat the hiragana layout 55 cells further on.
constexpr int kKatakanaOffset = 55;

constexpr int kSmallYaCell = 45;      // ^ya ^yu ^yo: 45, 46, 47
constexpr int kSmallTsuCell = 48;     // x
constexpr int kSyllabicNCell = 49;    // nn
constexpr int kSmallVowelCell = 50;   // ^a .. ^o: 50-54
constexpr int kVoicedMarkCell = 110;  // g
constexpr int kSemiVoicedMarkCell = 111;
constexpr int kFullStopCell = 112;
constexpr int kCommaCell = 113;

constexpr int kNoCell = -1;

// Column of a lower-case vowel in the sheet's a, i, u, e, o order, or -1.
int VowelColumn(char c) {
  switch (c) {
    case 'a':
      return 0;
    case 'i':
      return 1;
    case 'u':
      return 2;
    case 'e':
      return 3;
    case 'o':
      return 4;
    default:
      return -1;
  }
}

bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
char ToLower(char c) {
  return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

// First cell of a consonant's row (k s t n h m r), or -1.
int ConsonantRow(char c) {
  switch (c) {
    case 'k':
      return 5;
    case 's':
      return 10;
    case 't':
      return 15;
    case 'n':
      return 20;
    case 'h':
      return 25;
    case 'm':
      return 30;
    case 'r':
      return 35;
    default:
      return -1;
  }
}

KanaToken Kana(int hiragana_cell, bool katakana, int length) {
  return {kKanaTokenKana, hiragana_cell + (katakana ? kKatakanaOffset : 0), length};
}

KanaToken Invalid(int length) {
  return {kKanaTokenInvalid, kNoCell, length};
}

// The digits and a few marks are drawn with the detail sheet's own cells, or -1.
int DetailCell(char c) {
  const bool borrowed = (c >= '0' && c <= '9') || (c != '\0' && std::strchr(":_!?~", c) != nullptr);
  return borrowed ? DetailGlyphMap(static_cast<unsigned char>(c)) : -1;
}

// Two-letter syllables: consonant + vowel, "nn", "ya" "yu" "yo", "wa" "wo".
// `lead` is already known to be k s t n h m r y w in either case.
KanaToken ReadPair(char lead, char next) {
  if (next == '\0') return Invalid(1);
  const bool katakana = IsUpper(lead);
  const char consonant = ToLower(lead);
  const int vowel = VowelColumn(next);
  if (consonant == 'n' && next == 'n') return Kana(kSyllabicNCell, katakana, 2);
  if (consonant == 'y') {
    if (next == 'a') return Kana(40, katakana, 2);
    if (next == 'u') return Kana(41, katakana, 2);
    if (next == 'o') return Kana(42, katakana, 2);
    return Invalid(2);
  }
  if (consonant == 'w') {
    if (next == 'a') return Kana(43, katakana, 2);
    if (next == 'o') return Kana(44, katakana, 2);
    return Invalid(2);
  }
  if (vowel < 0) return Invalid(2);
  return Kana(ConsonantRow(consonant) + vowel, katakana, 2);
}

// Small kana after "^": a small vowel, or a small ya, yu, yo.
KanaToken ReadSmall(const char* text) {
  const char second = text[1];
  if (second == '\0') return Invalid(1);
  const int vowel = VowelColumn(ToLower(second));
  if (vowel >= 0) return Kana(kSmallVowelCell + vowel, IsUpper(second), 2);
  if (second != 'y' && second != 'Y') return Invalid(2);
  const char third = text[2];
  if (third == '\0') return Invalid(2);
  const bool katakana = second == 'Y';
  if (third == 'a') return Kana(kSmallYaCell, katakana, 3);
  if (third == 'u') return Kana(kSmallYaCell + 1, katakana, 3);
  if (third == 'o') return Kana(kSmallYaCell + 2, katakana, 3);
  return Invalid(3);
}

}  // namespace

KanaToken ReadKanaToken(const char* text) {
  const char c = text[0];
  const char lower = ToLower(c);

  if (VowelColumn(lower) >= 0) return Kana(VowelColumn(lower), IsUpper(c), 1);
  switch (c) {
    case 'x':
      return Kana(kSmallTsuCell, false, 1);
    case 'g':
      return Kana(kVoicedMarkCell, false, 1);
    case 'p':
      return Kana(kSemiVoicedMarkCell, false, 1);
    case '.':
      return Kana(kFullStopCell, false, 1);
    case ',':
      return Kana(kCommaCell, false, 1);
    default:
      break;
  }
  const int detail = DetailCell(c);
  if (detail >= 0) return {kKanaTokenDetail, detail, 1};

  if ((IsLower(c) || IsUpper(c)) && (ConsonantRow(lower) >= 0 || lower == 'y' || lower == 'w')) {
    return ReadPair(c, text[1]);
  }
  if (c == '^') return ReadSmall(text);
  return {kKanaTokenBlank, kNoCell, 1};
}

void DrawKanaText(const Game& g, int x, int y, const char* text) {
  if (text == nullptr) return;
  // An invalid spelling repeats the last glyph as a kana cell, even when that
  // glyph came from the detail sheet; before any glyph it draws nothing.
  int last_cell = kNoCell;
  const char* cursor = text;
  while (*cursor != '\0') {
    const KanaToken token = ReadKanaToken(cursor);
    switch (token.kind) {
      case kKanaTokenKana:
        DrawImageAt(x, y, g.assets.font_kana[token.cell], 1);
        last_cell = token.cell;
        break;
      case kKanaTokenDetail:
        DrawImageAt(x, y, g.assets.font_detail[token.cell], 1);
        last_cell = token.cell;
        break;
      case kKanaTokenInvalid:
        if (last_cell != kNoCell) DrawImageAt(x, y, g.assets.font_kana[last_cell], 1);
        break;
      case kKanaTokenBlank:
        break;
    }
    x += kKanaAdvance;
    cursor += token.length;
  }
}

int KanaTokenCount(const char* text) {
  if (text == nullptr) return 0;
  int count = 0;
  for (const char* cursor = text; *cursor != '\0'; cursor += ReadKanaToken(cursor).length) {
    ++count;
  }
  return count;
}

bool KanaLineIsValid(const char* text) {
  if (text == nullptr) return true;
  for (const char* cursor = text; *cursor != '\0';) {
    const KanaToken token = ReadKanaToken(cursor);
    if (token.kind == kKanaTokenInvalid || token.kind == kKanaTokenBlank) return false;
    cursor += token.length;
  }
  return true;
}
