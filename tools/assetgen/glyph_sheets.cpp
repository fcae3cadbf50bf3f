// The six glyph sheets: two system sheets (large, antialiased), two detail
// sheets, the kana sheet and the population digits (native bitmap strikes).
#include <algorithm>
#include <array>
#include <string>

#include "font_raster.h"
#include "png_writer.h"
#include "tasks.h"
#include "text_art.h"

namespace assetgen {

namespace {

// The characters of each cell, as the game's text code maps them (0 = none).
std::array<char, 45> SystemCellChars() {
  std::array<char, 45> cells{};
  for (int i = 0; i < 26; ++i) cells[i] = static_cast<char>('a' + i);
  const char punct[] = {'!', '?', '.', ',', '_', '"', ':', ';', '/'};
  for (int i = 0; i < 9; ++i) cells[26 + i] = punct[i];
  for (int d = 0; d < 10; ++d) cells[35 + d] = static_cast<char>('0' + d);
  return cells;
}

std::array<char, 50> DetailCellChars() {
  std::array<char, 50> cells{};
  for (int i = 0; i < 26; ++i) cells[i] = static_cast<char>('a' + i);
  const char punct[] = {'.', ':', ',', '_', '!', '?', '~'};
  for (int i = 0; i < 7; ++i) cells[26 + i] = punct[i];
  for (int d = 0; d < 10; ++d) cells[35 + d] = static_cast<char>('0' + d);
  return cells;  // 33, 34 and 45..49 stay blank; 45 is the space
}

struct SystemStyle {
  Rgba top, bottom, outline;
  float outline_width;
  Rgba shadow;
};

// One large glyph centred in its 27 x 29 cell, baseline on row 22, filled with
// a vertical gradient over a dark outline so it reads on any picture.
Image SystemCell(Font& font, char ch, const SystemStyle& style) {
  const int w = 27, h = 29, baseline = 22;
  Image cell(w, h);
  Glyph g = RenderGlyph(font, static_cast<unsigned char>(ch));
  if (g.width == 0) return cell;
  Mask mask(w, h);
  int ox = (w - g.width) / 2;
  int oy = baseline - g.top;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      int px = ox + x, py = oy + y;
      if (px >= 0 && py >= 0 && px < w && py < h)
        mask.coverage[static_cast<size_t>(py) * w + px] = g.At(x, y);
    }
  Mask outline = Dilate(mask, style.outline_width);
  if (style.shadow.a > 0) {
    Mask shadow(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) shadow.coverage[y * w + x] = outline.At(x - 1, y - 1);
    PaintMask(cell, shadow, 0, 0, [&](int, int) { return style.shadow; });
  }
  PaintMask(cell, outline, 0, 0, [&](int, int) { return style.outline; });
  PaintMask(cell, mask, 0, 0,
            [&](int, int y) { return Mix(style.top, style.bottom, (y - 4) / 20.0f); });
  return cell;
}

bool WriteSystemSheet(const char* path, const SystemStyle& style) {
  FontPtr font = OpenFont(kSystemFontPath, 29);
  if (!font) return false;
  Image sheet(135, 261);
  auto chars = SystemCellChars();
  for (int n = 0; n < 45; ++n)
    DrawImage(sheet, SystemCell(*font, chars[n], style), 27 * (n % 5), 29 * (n / 5));
  return WritePng(path, sheet);
}

// Draws a native bitmap glyph with its pen at (x, baseline) of a cell, clipped
// to the cell, in the given colour.
void BitmapGlyphInto(Image& sheet, int cx, int cy, int cw, int ch, const Glyph& g, int pen_x,
                     int baseline, Rgba color) {
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      if (g.At(x, y) <= 0) continue;
      int px = pen_x + g.left + x, py = baseline - g.top + y;
      if (px < 0 || py < 0 || px >= cw || py >= ch) continue;
      BlendPixel(sheet, cx + px, cy + py, color, g.At(x, y));
    }
}

bool WriteDetailSheet(const char* path, Rgba top, Rgba bottom, Rgba shadow) {
  FontPtr font = OpenFont(kDetailFontPath, 14);
  if (!font) return false;
  Image sheet(50, 120);
  auto chars = DetailCellChars();
  for (int n = 0; n < 50; ++n) {
    if (chars[n] == 0) continue;
    Glyph g = RenderGlyph(*font, static_cast<unsigned char>(chars[n]));
    int cx = 10 * (n % 5), cy = 12 * (n / 5);
    if (shadow.a > 0) BitmapGlyphInto(sheet, cx + 1, cy + 1, 9, 11, g, 0, 10, shadow);
    // Each row of the glyph gets its own shade of the gradient.
    for (int row = 0; row < 12; ++row) {
      Image strip(10, 12);
      BitmapGlyphInto(strip, 0, 0, 10, 12, g, 0, 10, Mix(top, bottom, row / 11.0f));
      for (int x = 0; x < 10; ++x) {
        Rgba c = GetPixel(strip, x, row);
        if (c.a > 0) BlendPixel(sheet, cx + x, cy + row, c);
      }
    }
  }
  return WritePng(path, sheet);
}

// JIS X 0208 codes of the kana sheet's 115 cells (0 = no glyph).
std::array<uint32_t, 115> KanaCellCodes() {
  // Hiragana in the game's order, as offsets from ぁ (0x2421); katakana share
  // them from ァ (0x2521).
  const char* const order[55] = {
      "a",  "i",  "u",  "e",   "o",   "ka",  "ki", "ku", "ke", "ko", "sa", "si", "su", "se",
      "so", "ta", "ti", "tu",  "te",  "to",  "na", "ni", "nu", "ne", "no", "ha", "hi", "hu",
      "he", "ho", "ma", "mi",  "mu",  "me",  "mo", "ra", "ri", "ru", "re", "ro", "ya", "yu",
      "yo", "wa", "wo", "^ya", "^yu", "^yo", "x",  "nn", "^a", "^i", "^u", "^e", "^o"};
  // Offsets from ぁ in JIS (and Unicode) order for every kana the sheet shows.
  auto offset = [](const std::string& t) -> int {
    static const char* const jis[] = {
        "^a",  "a",  "^i", "i",  "^u", "u",  "^e", "e",   "^o", "o",  "ka",  "ga", "ki",  "gi",
        "ku",  "gu", "ke", "ge", "ko", "go", "sa", "za",  "si", "zi", "su",  "zu", "se",  "ze",
        "so",  "zo", "ta", "da", "ti", "di", "x",  "tu",  "du", "te", "de",  "to", "do",  "na",
        "ni",  "nu", "ne", "no", "ha", "ba", "pa", "hi",  "bi", "pi", "hu",  "bu", "pu",  "he",
        "be",  "pe", "ho", "bo", "po", "ma", "mi", "mu",  "me", "mo", "^ya", "ya", "^yu", "yu",
        "^yo", "yo", "ra", "ri", "ru", "re", "ro", "^wa", "wa", "wi", "we",  "wo", "nn"};
    for (int i = 0; i < static_cast<int>(sizeof(jis) / sizeof(jis[0])); ++i)
      if (t == jis[i]) return i;
    return -1;
  };
  std::array<uint32_t, 115> codes{};
  for (int k = 0; k < 55; ++k) {
    int off = offset(order[k]);
    codes[k] = 0x2421 + off;
    codes[k + 55] = 0x2521 + off;
  }
  codes[103] = 0;       // no token reads this cell
  codes[110] = 0x212B;  // the voicing mark, free-standing
  codes[111] = 0x212C;  // the half-voicing mark
  codes[112] = 0x2123;  // 。
  codes[113] = 0x2122;  // 、
  codes[114] = 0;
  return codes;
}

bool WriteKanaSheet(const char* path) {
  FontPtr font = OpenFont(kKanaFontPath, 10);
  if (!font) return false;
  Image sheet(50, 276);
  auto codes = KanaCellCodes();
  for (int n = 0; n < 115; ++n) {
    if (codes[n] == 0) continue;
    Glyph g = RenderGlyph(*font, codes[n]);
    int cx = 10 * (n % 5), cy = 12 * (n / 5);
    for (int row = 0; row < 12; ++row) {
      Image strip(10, 12);
      BitmapGlyphInto(strip, 0, 0, 10, 12, g, 0, 10,
                      Mix(Hex(0xd8ffd0), Hex(0x6cf08a), row / 11.0f));
      for (int x = 0; x < 10; ++x) {
        Rgba c = GetPixel(strip, x, row);
        if (c.a > 0) BlendPixel(sheet, cx + x, cy + row, c);
      }
    }
  }
  return WritePng(path, sheet);
}

bool WriteMiniDigits(const char* path) {
  FontPtr font = OpenFont(kDigitFontPath, 13);
  if (!font) return false;
  Image sheet(70, 9);
  for (int d = 0; d < 10; ++d) {
    Glyph g = RenderGlyph(*font, '0' + d);
    BitmapGlyphInto(sheet, 7 * d, 0, 7, 9, g, 0, 9, Hex(0x9af5ff));
  }
  return WritePng(path, sheet);
}

}  // namespace

void AddGlyphSheetTasks(TaskList& tasks) {
  tasks.push_back({"system sheet 01", [] {
                     // Cool white on a navy outline: labels and names.
                     SystemStyle s{Hex(0xffffff), Hex(0xa8d8ff), Hex(0x0a1838), 1.3f,
                                   WithAlpha(Hex(0x000000), 0.0f)};
                     return WriteSystemSheet("画像/systemfont01.png", s);
                   }});
  tasks.push_back({"system sheet 02", [] {
                     // Warm gold with a drop shadow: numbers and prompts.
                     SystemStyle s{Hex(0xfff4b8), Hex(0xff9d2e), Hex(0x3a1a04), 1.0f,
                                   WithAlpha(Hex(0x000000), 0.75f)};
                     return WriteSystemSheet("画像/systemfont02.png", s);
                   }});
  tasks.push_back({"detail sheet", [] {
                     return WriteDetailSheet("画像/new_font_detail.png", Hex(0xf4fbff),
                                             Hex(0xa6dcff), WithAlpha(Hex(0x000000), 0.0f));
                   }});
  tasks.push_back({"detail-plus sheet", [] {
                     return WriteDetailSheet("画像/new_font_detail+.png", Hex(0xffe9a0),
                                             Hex(0xffa640), WithAlpha(Hex(0x140800), 0.9f));
                   }});
  tasks.push_back({"kana sheet", [] { return WriteKanaSheet("画像/font_green_plus_2.00.png"); }});
  tasks.push_back(
      {"population digits", [] { return WriteMiniDigits("画像/detail_num_mini.png"); }});
}

}  // namespace assetgen
