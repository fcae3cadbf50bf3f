// The config screen's pictures: the board, four opaque slider bars, the knob
// and the two language pictures.
#include <cmath>

#include "font_raster.h"
#include "png_writer.h"
#include "tasks.h"
#include "text_art.h"

namespace assetgen {

namespace {

constexpr int kRowY[5] = {150, 210, 270, 330, 390};

// The board: a frame with translucent row slots, so the highlight band drawn
// under it shows through on the selected row.
Image Board() {
  Image img(640, 480);
  FillRoundRect(img, 24, 118, 616, 440, 14, WithAlpha(Hex(0x081226), 0.72f));
  StrokeRoundRect(img, 25, 119, 615, 439, 14, 2, Hex(0x3f6aa8));
  StrokeRoundRect(img, 30.5f, 124.5f, 609.5f, 433.5f, 10, 1, WithAlpha(Hex(0x7fd8ff), 0.6f));
  for (int y : kRowY) {
    // Cut the slot back to a light veil.
    for (int py = y - 2; py < y + 34; ++py)
      for (int px = 40; px < 600; ++px) SetPixel(img, px, py, WithAlpha(Hex(0x0c1a34), 0.22f));
    DrawLine(img, 44, y + 35.5f, 596, y + 35.5f, 1, WithAlpha(Hex(0x4f7fb8), 0.5f));
  }
  return img;
}

// An opaque slider bar of 230 x 40 with a tick per position; the groove
// lights up from left to right in the row's colour.
Image SliderBar(int positions, int step, Rgba accent) {
  Image img(230, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 230; ++x) SetPixel(img, x, y, Mix(Hex(0x18243c), Hex(0x0c1424), y / 39.0f));
  StrokeRoundRect(img, 0.5f, 0.5f, 229.5f, 39.5f, 6, 1, Hex(0x3f6aa8));
  FillShape(
      img, 6, 16, 224, 24, [&](float x, float y) { return SdRoundBox(x, y, 6, 17, 224, 23, 3); },
      [&](float x, float) { return Mix(Hex(0x0a1020), accent, (x - 6) / 218.0f); });
  for (int k = 0; k < positions; ++k) {
    float x = 3 + step * k + 7;
    DrawLine(img, x, 30, x, 35, 1.2f, WithAlpha(Hex(0xcfe6ff), 0.8f));
  }
  // Keep it fully opaque, as the game draws it without transparency.
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = std::max(img.pixels[i], 1.0f);
  Image opaque(230, 40);
  Fill(opaque, Hex(0x0c1424));
  DrawImage(opaque, img, 0, 0);
  return opaque;
}

Image Knob() {
  Image img(14, 16);
  FillRoundRect(img, 0.5f, 0.5f, 13.5f, 15.5f, 3, Hex(0x0a1830));
  FillShape(
      img, 1, 1, 13, 15,
      [&](float x, float y) { return SdRoundBox(x, y, 1.5f, 1.5f, 12.5f, 14.5f, 2.5f); },
      [&](float, float y) { return Mix(Hex(0xffffff), Hex(0x9fc8f0), y / 15.0f); });
  for (float x : {5.0f, 7.0f, 9.0f})
    DrawLine(img, x, 5, x, 11, 0.8f, WithAlpha(Hex(0x2a4a78), 0.8f));
  return img;
}

// A language picture: the language's own name on a small plate.
Image LanguagePlate(Font& font, const std::vector<uint32_t>& codes, int scale, int baseline) {
  Image img(120, 32);
  FillRoundRect(img, 1, 1, 119, 31, 8, WithAlpha(Hex(0x0c1a34), 0.85f));
  StrokeRoundRect(img, 1.5f, 1.5f, 118.5f, 30.5f, 8, 1, Hex(0x7fd8ff));
  Mask mask(120, 32);
  float width = MeasureText(font, codes, 1, scale);
  PlaceText(mask, font, codes, (120 - width) / 2, baseline, 1, scale);
  PaintMask(img, Dilate(mask, 1), 0, 0, [](int, int) { return Hex(0x06101e); });
  PaintMask(img, mask, 0, 0,
            [](int, int y) { return Mix(Hex(0xffffff), Hex(0xbfe4ff), y / 32.0f); });
  return img;
}

}  // namespace

void AddConfigPictureTasks(TaskList& tasks) {
  tasks.push_back(
      {"config pictures", [] {
         bool ok = WritePng("背景/board2.02.png", Board());
         ok = WritePng("画像/Slider_0.05_01BGM.png", SliderBar(8, 30, Hex(0x5fd8ff))) && ok;
         ok = WritePng("画像/Slider_0.05_02SE.png", SliderBar(11, 21, Hex(0x7fffb0))) && ok;
         ok = WritePng("画像/Slider_0.05_03SPEED.png", SliderBar(4, 70, Hex(0xffc86a))) && ok;
         ok = WritePng("画像/Slider_0.05_04INERTIA.png", SliderBar(8, 30, Hex(0xff8fbf))) && ok;
         ok = WritePng("画像/Slider_tumami_0.03.png", Knob()) && ok;
         FontPtr kana = OpenFont(kKanaFontPath, 10);
         FontPtr latin = OpenFont(kSystemFontPath, 18);
         if (!kana || !latin) return false;
         // 日本語 by its JIS codes in the kana font, doubled pixel for pixel.
         ok = WritePng("画像/jap_mini2.png",
                       LanguagePlate(*kana, {0x467C, 0x4B5C, 0x386C}, 2, 24)) &&
              ok;
         ok = WritePng("画像/eng_mini2.png", LanguagePlate(*latin, Codes("English"), 1, 22)) && ok;
         return ok;
       }});
}

}  // namespace assetgen
