// Lettering larger than a glyph cell: a line of text as a coverage mask that
// can be filled, outlined and made to glow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "font_raster.h"
#include "image.h"

namespace assetgen {

struct Mask {
  int width = 0, height = 0;
  std::vector<float> coverage;
  Mask() = default;
  Mask(int w, int h) : width(w), height(h), coverage(static_cast<size_t>(w) * h, 0.0f) {}
  float At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return coverage[static_cast<size_t>(y) * width + x];
  }
};

// Lays out codes (one glyph each) on a mask of the given size, pen starting at
// (x, baseline), with extra letter spacing; `scale` > 1 enlarges bitmap glyphs
// pixel by pixel. Returns the pen's end x.
float PlaceText(Mask& mask, Font& font, const std::vector<uint32_t>& codes, float x, int baseline,
                float spacing = 0, int scale = 1);
// The advance of a text, for centring.
float MeasureText(Font& font, const std::vector<uint32_t>& codes, float spacing = 0, int scale = 1);
std::vector<uint32_t> Codes(const std::string& ascii);

// The mask grown by radius pixels (round), for outlines.
Mask Dilate(const Mask& mask, float radius);
// A box-blurred copy (three passes), for glows and shadows.
Mask Blur(const Mask& mask, int radius);

// Paints the mask onto the image at (x, y): paint(x, y) gives the colour.
template <class Paint>
void PaintMask(Image& image, const Mask& mask, int x, int y, Paint paint) {
  for (int my = 0; my < mask.height; ++my)
    for (int mx = 0; mx < mask.width; ++mx) {
      float c = mask.At(mx, my);
      if (c > 0) BlendPixel(image, x + mx, y + my, paint(mx, my), c);
    }
}

}  // namespace assetgen
