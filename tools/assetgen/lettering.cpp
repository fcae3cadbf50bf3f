// The title lettering and the bonus-stage label.
#include <cmath>

#include "font_raster.h"
#include "png_writer.h"
#include "tasks.h"
#include "text_art.h"

namespace assetgen {

namespace {

// Layers go back to front on one transparent canvas: a blurred glow from widened letters, a dark
// outline from a less widened copy, the gradient fill and a shine band, then the sprout and the
// subtitle on top.
Image TitleLetters() {
  Image img(640, 240);
  FontPtr big = OpenFont(kSystemFontPath, 104);
  FontPtr small = OpenFont(kSystemFontPath, 30);
  // If either font fails to open, the canvas comes back empty instead of failing the task.
  if (!big || !small) return img;
  Mask title(640, 240), subtitle(640, 240);
  auto word = Codes("VIRELLO");
  float w = MeasureText(*big, word, 6);
  PlaceText(title, *big, word, (640 - w) / 2, 130, 6);
  auto sub = Codes("The Solvenmar");
  float sw = MeasureText(*small, sub, 3);
  PlaceText(subtitle, *small, sub, (640 - sw) / 2, 186, 3);

  PaintMask(img, Blur(Dilate(title, 4), 6), 0, 0,
            [](int, int) { return WithAlpha(Hex(0x3fb8ff), 0.55f); });
  PaintMask(img, Dilate(title, 3), 0, 0, [](int, int) { return Hex(0x08122a); });
  PaintMask(img, title, 0, 0, [](int, int y) {
    // t is 0 at y = 50, 0.5 at 92.5 and 1 at 135; the first Mix covers the top half, the second
    // the bottom, and Mix clamps t past either end.
    float t = (y - 50) / 85.0f;
    return t < 0.5f ? Mix(Hex(0xffffff), Hex(0xa8ecff), t * 2)
                    : Mix(Hex(0xa8ecff), Hex(0x4fd88a), t * 2 - 1);
  });
  // A thin shine across the upper half of the letters.
  PaintMask(img, title, 0, 0,
            [](int, int y) { return WithAlpha(Hex(0xffffff), y > 62 && y < 70 ? 0.35f : 0.0f); });
  // A sprout on the "I", the seed that becomes the heroine.
  float ix =
      (640 - w) / 2 + MeasureText(*big, Codes("V"), 6) + 6 + MeasureText(*big, Codes("I")) / 2;
  // ix is the centre of the second letter: the word's left edge plus the first letter's width and
  // spacing, plus half the second letter's width.
  DrawLine(img, ix, 52, ix + 2, 36, 3, Hex(0x2f8f40));
  FillEllipse(img, ix - 8, 34, 9, 4.5f, Hex(0x6fd85a));
  FillEllipse(img, ix + 11, 30, 10, 5, Hex(0x4fbf5a));

  PaintMask(img, Dilate(subtitle, 2), 0, 0, [](int, int) { return Hex(0x08122a); });
  PaintMask(img, subtitle, 0, 0, [](int, int) { return Hex(0xffe7a8); });
  // Rules on both sides of the subtitle.
  float left = (640 - sw) / 2 - 16, right = (640 + sw) / 2 + 16;
  DrawLine(img, left - 90, 176, left, 176, 1.5f, WithAlpha(Hex(0xffe7a8), 0.8f));
  DrawLine(img, right, 176, right + 90, 176, 1.5f, WithAlpha(Hex(0xffe7a8), 0.8f));
  return img;
}

Image BonusLabel() {
  Image img(148, 40);
  auto codes = Codes("BONUS STAGE");
  // The largest size whose text fits inside the plate.
  FontPtr font;
  // Tries sizes 19 down to 10 and keeps the first that measures at most 128; if none fits, the
  // size-10 font is used anyway, and a failed open ends the search at once.
  for (int size = 19; size >= 10; --size) {
    font = OpenFont(kSystemFontPath, size);
    if (!font || MeasureText(*font, codes, 1) <= 128) break;
  }
  if (!font) return img;
  FillRoundRect(img, 1, 3, 147, 37, 10, WithAlpha(Hex(0x2a0a3a), 0.85f));
  StrokeRoundRect(img, 1.5f, 3.5f, 146.5f, 36.5f, 10, 1.5f, Hex(0xffd24a));
  Mask mask(148, 40);
  float w = MeasureText(*font, codes, 1);
  PlaceText(mask, *font, codes, (148 - w) / 2, 27, 1);
  PaintMask(img, Dilate(mask, 1.3f), 0, 0, [](int, int) { return Hex(0x3a1000); });
  PaintMask(img, mask, 0, 0,
            [](int, int y) { return Mix(Hex(0xfff6c0), Hex(0xffa030), (y - 12) / 16.0f); });
  // Two small white crosses at opposite corners of the plate.
  for (auto [x, y] : {std::pair{8.0f, 8.0f}, {140.0f, 32.0f}}) {
    DrawLine(img, x - 4, y, x + 4, y, 1, Hex(0xffffff));
    DrawLine(img, x, y - 4, x, y + 4, 1, Hex(0xffffff));
  }
  return img;
}

}  // namespace

void AddLetteringTasks(TaskList& tasks) {
  // Each lambda draws its picture only when a worker thread runs it, so no two tasks share a
  // canvas.
  tasks.push_back(
      {"title lettering", [] { return WritePng("画像/title_letters_true.png", TitleLetters()); }});
  tasks.push_back({"bonus label", [] { return WritePng("画像/sBs_3.04.png", BonusLabel()); }});
}

}  // namespace assetgen
