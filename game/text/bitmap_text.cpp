/*
 * Turns bytes into cells of the four bitmap glyph sheets and draws them one image per byte, moving
 * the pen by a fixed advance. The two public maps feed DrawGlyphText through the GlyphMap pointer,
 * while the number routines skip the maps and index the digit cells straight from kDigitCellBase,
 * which both maps also use for '0'-'9'.
 */
#include "game/text/bitmap_text.h"

#include "kit/kit.h"

namespace {

// Both maps send digit d to cell 35 + d, so the digit drawers can index a sheet without going
// through a map.
constexpr int kDigitCellBase = 35;
constexpr int kAchievementUnitsX = 220;
constexpr int kAchievementY = 460;

using GlyphMap = int (*)(unsigned char);

// Each byte costs one lookup, and the cell comes from whichever map the caller pairs with the
// sheet, so a byte the map leaves unmapped still moves x by the advance.
void DrawGlyphText(const int* sheet, GlyphMap map, int advance, int x, int y, const char* text) {
  if (text == nullptr) return;
  for (const char* p = text; *p != '\0'; ++p) {
    // A sheet that failed to load (or is not loaded yet) holds -1 or 0; the kit
    // draws nothing for those, and the pen still moves on.
    DrawImageAt(x, y, sheet[map(static_cast<unsigned char>(*p))], 1);
    x += advance;
  }
}

// Digits right to left from the units digit at x; 0 still draws one glyph.
void DrawDigitsLeftward(const int* sheet, int advance, int x, int y, int value) {
  if (value < 0) value = 0;
  do {
    // Worked example: value 407, x 220, advance 10 draws 7 at 220, 0 at 210 and 4 at 200.
    DrawImageAt(x, y, sheet[kDigitCellBase + value % 10], 1);
    value /= 10;
    x -= advance;
  } while (value > 0);
}

}  // namespace

int SystemGlyphMap(unsigned char byte) {
  // Letters take cells 0-25 in order, so 'c' is cell 2, and upper-case bytes fall through to the
  // unmapped cell.
  if (byte >= 'a' && byte <= 'z') return byte - 'a';
  if (byte >= '0' && byte <= '9') return kDigitCellBase + (byte - '0');
  switch (byte) {
    case '!':
      return 26;
    case '?':
      return 27;
    case '.':
      return 28;
    case ',':
      return 29;
    case '_':
      return 30;
    case '"':
      return 31;
    case ':':
      return 32;
    case ';':
      return 33;
    case '/':
      return 34;
    default:
      return kUnmappedGlyphCell;
  }
}

int DetailGlyphMap(unsigned char byte) {
  if (byte >= 'a' && byte <= 'z') return byte - 'a';
  if (byte >= '0' && byte <= '9') return kDigitCellBase + (byte - '0');
  switch (byte) {
    case '.':
      return 26;
    case ':':
      return 27;
    case ',':
      return 28;
    case '_':
      return 29;
    case '!':
      return 30;
    case '?':
      return 31;
    case '~':
      return 32;
    default:
      return kUnmappedGlyphCell;
  }
}

void DrawSystemFont01Text(const Game& g, int x, int y, const char* text) {
  DrawGlyphText(g.assets.font_sys1, SystemGlyphMap, kSystemFontAdvance, x, y, text);
}

// This uses the same map as font_sys1, and the same sheet as DrawSystemNumber.
void DrawSystemFont02Text(const Game& g, int x, int y, const char* text) {
  DrawGlyphText(g.assets.font_sys2, SystemGlyphMap, kSystemFontAdvance, x, y, text);
}

void DrawDetailText(const Game& g, int x, int y, const char* text) {
  DrawGlyphText(g.assets.font_detail, DetailGlyphMap, kDetailFontAdvance, x, y, text);
}

void DrawDetailPlusText(const Game& g, int x, int y, const char* text) {
  DrawGlyphText(g.assets.font_detail_plus, DetailGlyphMap, kDetailFontAdvance, x, y, text);
}

void DrawSystemNumber(const Game& g, int x, int y, int value) {
  DrawDigitsLeftward(g.assets.font_sys2, kSystemFontAdvance, x, y, value);
}

void DrawAchievementNumber(const Game& g, int value) {
  DrawDigitsLeftward(g.assets.font_detail_plus, kDetailFontAdvance, kAchievementUnitsX,
                     kAchievementY, value);
}
