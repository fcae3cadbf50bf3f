/*
 * Lays a line of glyph bitmaps into a float coverage mask and reshapes masks for outlines and
 * glows. PlaceText and MeasureText walk the same per-code pen advance from RenderGlyph, so a
 * measured width can centre a placed line. Dilate and Blur each read one Mask and return a new one
 * of the same size.
 */
#include "text_art.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

std::vector<uint32_t> Codes(const std::string& ascii) {
  return std::vector<uint32_t>(ascii.begin(), ascii.end());
}

float MeasureText(Font& font, const std::vector<uint32_t>& codes, float spacing, int scale) {
  float width = 0;
  for (uint32_t code : codes) width += RenderGlyph(font, code).advance * scale + spacing;
  // Each code adds its scaled advance plus spacing, and the last spacing is taken back off, so the
  // width ends at the last glyph's advance.
  return width - spacing;
}

float PlaceText(Mask& mask, Font& font, const std::vector<uint32_t>& codes, float x, int baseline,
                float spacing, int scale) {
  for (uint32_t code : codes) {
    Glyph g = RenderGlyph(font, code);
    int ox = static_cast<int>(std::lround(x)) + g.left * scale;
    int oy = baseline - g.top * scale;
    for (int gy = 0; gy < g.height * scale; ++gy)
      for (int gx = 0; gx < g.width * scale; ++gx) {
        int px = ox + gx, py = oy + gy;
        if (px < 0 || py < 0 || px >= mask.width || py >= mask.height) continue;
        float& dst = mask.coverage[static_cast<size_t>(py) * mask.width + px];
        // Taking the larger value lets overlapping glyphs share pixels without summing past the
        // stronger one; gx / scale repeats each glyph pixel scale times.
        dst = std::max(dst, g.At(gx / scale, gy / scale));
      }
    x += g.advance * scale + spacing;
  }
  return x;
}

Mask Dilate(const Mask& mask, float radius) {
  Mask out(mask.width, mask.height);
  int r = static_cast<int>(std::ceil(radius));
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      float best = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          float d = std::hypot(float(dx), float(dy));
          // This gives the edge a soft falloff: with radius 1.5 a diagonal neighbour at distance
          // 1.41 weighs 0.59, and one two pixels away weighs 0.
          float weight = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
          if (weight > 0) best = std::max(best, mask.At(x + dx, y + dy) * weight);
        }
      out.coverage[static_cast<size_t>(y) * mask.width + x] = best;
    }
  return out;
}

Mask Blur(const Mask& mask, int radius) {
  Mask a = mask, b(mask.width, mask.height);
  float norm = 1.0f / (2 * radius + 1);
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        float s = 0;
        for (int d = -radius; d <= radius; ++d) s += a.At(x + d, y);
        b.coverage[static_cast<size_t>(y) * a.width + x] = s * norm;
      }
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        float s = 0;
        for (int d = -radius; d <= radius; ++d) s += b.At(x, y + d);
        a.coverage[static_cast<size_t>(y) * a.width + x] = s * norm;
      }
  }
  return a;
}

}  // namespace assetgen
