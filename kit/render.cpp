// Our own software renderer on the 640 x 480 back buffer, so that a frame is the
// same pixel for pixel whether it is shown in a window or checked headless.
//
// Rotated and scaled pictures are drawn by inverse mapping: each covered screen
// pixel centre is mapped back into the picture and sampled at the nearest texel
// (pixel art stays crisp, and scale 1 at angle 0 equals a 1:1 draw). The back
// buffer stays opaque: every write keeps alpha 0xFF.
#include <algorithm>
#include <cmath>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

// The opacity of the next draw; 0 also when a test has switched pixels off.
int BlendOpacity() {
  const KitState& kit = Kit();
  if (!kit.rasterize) return 0;
  return kit.blend_mode == kBlendAlpha ? kit.blend_param : 255;
}

// The plain form of a pixel write, kept as the reference that the fast paths
// below must match bit for bit (tests paint whole frames both ways).
inline void PutPixel(uint32_t& dst, uint32_t src, uint32_t alpha) {
  if (alpha == 0) return;
  if (alpha >= 255) {
    dst = src | 0xFF000000u;
    return;
  }
  const uint32_t keep = 255 - alpha;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t s = (src >> shift) & 0xFF;
    const uint32_t d = (dst >> shift) & 0xFF;
    out |= ((s * alpha + d * keep + 127) / 255) << shift;
  }
  dst = out;
}

inline uint32_t PixelAlpha(uint32_t texel, int use_alpha, uint32_t opacity) {
  const uint32_t own = use_alpha ? (texel >> 24) : 255;
  return (own * opacity + 127) / 255;
}

// ---- Fast paths --------------------------------------------------------------
// Every value a blend divides is at most 255 * 255 + 127 = 65152, and for all
// x below 65535 this equals x / 255 exactly.
inline uint32_t Div255(uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// The same rounding as PutPixel's blend for 0 < alpha < 255, with red and blue
// side by side in one word: each 16-bit lane stays below 65536, so no lane
// carries into the next.
inline uint32_t BlendTexel(uint32_t dst, uint32_t src, uint32_t alpha, uint32_t keep) {
  uint32_t rb = (src & 0x00FF00FFu) * alpha + (dst & 0x00FF00FFu) * keep + 0x007F007Fu;
  rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  const uint32_t g = Div255(((src >> 8) & 0xFF) * alpha + ((dst >> 8) & 0xFF) * keep + 127);
  return 0xFF000000u | rb | (g << 8);
}

// A texel with its own transparency, scaled by the draw's opacity.
inline void PaintOwnAlpha(uint32_t& dst, uint32_t texel, uint32_t opacity) {
  const uint32_t own = texel >> 24;
  if (own == 0) return;
  const uint32_t alpha = opacity == 255 ? own : Div255(own * opacity + 127);
  if (alpha == 0) return;
  if (alpha == 255) {
    dst = texel | 0xFF000000u;
    return;
  }
  dst = BlendTexel(dst, texel, alpha, 255 - alpha);
}

// One texel as PutPixel(dst, texel, PixelAlpha(texel, use_alpha, opacity)) paints it.
inline void PaintTexel(uint32_t& dst, uint32_t texel, int use_alpha, uint32_t opacity) {
  if (use_alpha) {
    PaintOwnAlpha(dst, texel, opacity);
  } else if (opacity == 255) {
    dst = texel | 0xFF000000u;
  } else {
    dst = BlendTexel(dst, texel, opacity, 255 - opacity);
  }
}

// One clipped row of a 1:1 draw; the choice of path is made once per row.
void PaintRow(uint32_t* out, const uint32_t* in, int64_t count, int use_alpha, uint32_t opacity) {
  if (use_alpha) {
    for (int64_t i = 0; i < count; ++i) PaintOwnAlpha(out[i], in[i], opacity);
  } else if (opacity == 255) {
    for (int64_t i = 0; i < count; ++i) out[i] = in[i] | 0xFF000000u;
  } else {
    const uint32_t keep = 255 - opacity;
    for (int64_t i = 0; i < count; ++i) out[i] = BlendTexel(out[i], in[i], opacity, keep);
  }
}

void Record(DrawOp op, int handle, int x, int y, int pivot_x, int pivot_y, double scale,
            double angle, int use_alpha, int result) {
  const KitState& kit = Kit();
  JournalDraw(DrawCall{op, handle, x, y, pivot_x, pivot_y, scale, angle, use_alpha, kit.blend_mode,
                       kit.blend_param, result});
}

void BlitAt(const KitPicture& picture, int x, int y, int use_alpha) {
  const uint32_t opacity = static_cast<uint32_t>(BlendOpacity());
  if (opacity == 0) return;
  const int64_t left = std::max<int64_t>(0, x);
  const int64_t top = std::max<int64_t>(0, y);
  const int64_t right = std::min<int64_t>(kScreenWidth, int64_t{x} + picture.width);
  const int64_t bottom = std::min<int64_t>(kScreenHeight, int64_t{y} + picture.height);
  uint32_t* buffer = Kit().back_buffer.data();
  const bool reference = Kit().reference_painting;
  for (int64_t sy = top; sy < bottom; ++sy) {
    const uint32_t* row = picture.pixels.data() + (sy - y) * picture.width;
    uint32_t* out = buffer + sy * kScreenWidth;
    if (!reference) {
      if (left < right) PaintRow(out + left, row + (left - x), right - left, use_alpha, opacity);
      continue;
    }
    for (int64_t sx = left; sx < right; ++sx) {
      const uint32_t texel = row[sx - x];
      PutPixel(out[sx], texel, PixelAlpha(texel, use_alpha, opacity));
    }
  }
}

// Exact values at multiples of a right angle, so quarter turns land on whole pixels.
double Snap(double v) {
  if (std::fabs(v) < 1e-12) return 0.0;
  if (std::fabs(v - 1.0) < 1e-12) return 1.0;
  if (std::fabs(v + 1.0) < 1e-12) return -1.0;
  return v;
}

// Where a screen pixel centre lands in the picture. Along a row each coordinate is
// monotone in the column even after rounding (every step is a rounded sum or
// product with the column's own term), so the columns that land inside the
// picture form one unbroken span, and searching for its ends finds exactly the
// pixels a visit of the whole row would paint.
struct InverseMap {
  double x, pivot_x, pivot_y, c, s, inverse;
  double U(int sx, double dy) const {
    const double dx = sx + 0.5 - x;
    return pivot_x + (c * dx + s * dy) * inverse;
  }
  double V(int sx, double dy) const {
    const double dx = sx + 0.5 - x;
    return pivot_y + (-s * dx + c * dy) * inverse;
  }
};

// The first column of [lo, hi) where `holds` is true, for a test that stays true
// once it is; hi when there is none.
template <typename Test>
int FirstColumn(int lo, int hi, Test holds) {
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (holds(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

// Cuts [start, end) to the columns whose coordinate lands in [0, limit);
// `slope` carries only the sign of the coordinate's change along the row.
template <typename Coordinate>
void NarrowSpan(Coordinate at, double slope, double limit, int& start, int& end) {
  if (slope > 0) {
    start = FirstColumn(start, end, [&](int sx) { return at(sx) >= 0.0; });
    end = FirstColumn(start, end, [&](int sx) { return at(sx) >= limit; });
  } else if (slope < 0) {
    start = FirstColumn(start, end, [&](int sx) { return at(sx) < limit; });
    end = FirstColumn(start, end, [&](int sx) { return at(sx) < 0.0; });
  } else if (start < end && !(at(start) >= 0.0 && at(start) < limit)) {
    end = start;  // the coordinate is the same all along the row
  }
}

// The picture point (pivot_x, pivot_y) lands on screen point (x, y); the picture is
// scaled by `scale` and turned by `angle` radians (clockwise on screen) about it.
void BlitTransformed(const KitPicture& picture, double x, double y, double pivot_x, double pivot_y,
                     double scale, double angle, int use_alpha) {
  const uint32_t opacity = static_cast<uint32_t>(BlendOpacity());
  if (opacity == 0 || scale == 0.0 || !std::isfinite(scale) || !std::isfinite(angle)) return;
  const double c = Snap(std::cos(angle));
  const double s = Snap(std::sin(angle));

  // Screen bounds of the turned rectangle, cut to the buffer before any integer use.
  double min_x = kScreenWidth, max_x = 0, min_y = kScreenHeight, max_y = 0;
  const double corners[4][2] = {{0, 0},
                                {1.0 * picture.width, 0},
                                {0, 1.0 * picture.height},
                                {1.0 * picture.width, 1.0 * picture.height}};
  for (const auto& corner : corners) {
    const double px = (corner[0] - pivot_x) * scale;
    const double py = (corner[1] - pivot_y) * scale;
    double sx = x + c * px - s * py;
    double sy = y + s * px + c * py;
    if (std::isnan(sx) || std::isnan(sy)) sx = sy = HUGE_VAL;
    min_x = std::min(min_x, sx);
    max_x = std::max(max_x, sx);
    min_y = std::min(min_y, sy);
    max_y = std::max(max_y, sy);
  }
  // Scales so large that a corner overflows: fall back to the whole buffer; the
  // inverse mapping below stays finite and finds the texels.
  if (!std::isfinite(min_x + max_x + min_y + max_y)) {
    min_x = min_y = 0.0;
    max_x = kScreenWidth;
    max_y = kScreenHeight;
  }
  if (!(min_x < max_x) || !(min_y < max_y)) return;
  const int left = static_cast<int>(std::floor(std::clamp(min_x, 0.0, 1.0 * kScreenWidth)));
  const int right = static_cast<int>(std::ceil(std::clamp(max_x, 0.0, 1.0 * kScreenWidth)));
  const int top = static_cast<int>(std::floor(std::clamp(min_y, 0.0, 1.0 * kScreenHeight)));
  const int bottom = static_cast<int>(std::ceil(std::clamp(max_y, 0.0, 1.0 * kScreenHeight)));

  const InverseMap map{x, pivot_x, pivot_y, c, s, 1.0 / scale};
  const bool reference = Kit().reference_painting;
  uint32_t* buffer = Kit().back_buffer.data();
  for (int sy = top; sy < bottom; ++sy) {
    const double dy = sy + 0.5 - y;
    int start = left, end = right;
    if (!reference && std::isfinite(map.inverse)) {
      NarrowSpan([&](int sx) { return map.U(sx, dy); }, c * map.inverse, picture.width, start, end);
      NarrowSpan([&](int sx) { return map.V(sx, dy); }, -s * map.inverse, picture.height, start,
                 end);
    }
    for (int sx = start; sx < end; ++sx) {
      const double u = map.U(sx, dy);
      const double v = map.V(sx, dy);
      if (!(u >= 0.0 && u < picture.width && v >= 0.0 && v < picture.height)) continue;
      const uint32_t texel =
          picture.pixels[static_cast<size_t>(v) * picture.width + static_cast<size_t>(u)];
      uint32_t& dst = buffer[sy * kScreenWidth + sx];
      if (reference) {
        PutPixel(dst, texel, PixelAlpha(texel, use_alpha, opacity));
      } else {
        PaintTexel(dst, texel, use_alpha, opacity);
      }
    }
  }
}

}  // namespace

int SelectDrawTarget(int target) {
  return target == kBackBuffer ? 0 : -1;
}

int ClearScreen() {
  if (Kit().rasterize) std::fill(Kit().back_buffer.begin(), Kit().back_buffer.end(), 0xFF000000u);
  Record(DrawOp::Clear, 0, 0, 0, 0, 0, 0.0, 0.0, 0, 0);
  return 0;
}

int SetBlendMode(int mode, int param) {
  KitState& kit = Kit();
  int result = -1;
  if (mode == kBlendNone || mode == kBlendAlpha) {
    kit.blend_mode = mode;
    kit.blend_param = std::clamp(param, 0, 255);
    result = 0;
  }
  JournalDraw(DrawCall{DrawOp::Blend, 0, 0, 0, 0, 0, 0.0, 0.0, 0, mode, param, result});
  return result;
}

int DrawImageAt(int x, int y, int handle, int use_alpha) {
  const KitPicture* picture = FindPicture(handle);
  if (picture) BlitAt(*picture, x, y, use_alpha);
  const int result = picture ? 0 : -1;
  Record(DrawOp::At, handle, x, y, 0, 0, 1.0, 0.0, use_alpha, result);
  return result;
}

int DrawImageRotated(int x, int y, double scale, double angle, int handle, int use_alpha) {
  const KitPicture* picture = FindPicture(handle);
  if (picture) {
    BlitTransformed(*picture, x, y, picture->width / 2.0, picture->height / 2.0, scale, angle,
                    use_alpha);
  }
  const int result = picture ? 0 : -1;
  Record(DrawOp::Rotated, handle, x, y, 0, 0, scale, angle, use_alpha, result);
  return result;
}

int DrawImageAboutPivot(int x, int y, int pivot_x, int pivot_y, double scale, double angle,
                        int handle, int use_alpha) {
  const KitPicture* picture = FindPicture(handle);
  if (picture) BlitTransformed(*picture, x, y, pivot_x, pivot_y, scale, angle, use_alpha);
  const int result = picture ? 0 : -1;
  Record(DrawOp::AboutPivot, handle, x, y, pivot_x, pivot_y, scale, angle, use_alpha, result);
  return result;
}
