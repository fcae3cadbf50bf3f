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
#include "kit/pixel_blend.h"

namespace {

// The opacity of the next draw; 0 also when a test has switched pixels off.
int BlendOpacity() {
  const KitState& kit = Kit();
  if (!kit.rasterize) return 0;
  return kit.blend_mode == kBlendAlpha ? kit.blend_param : 255;
}

void Record(DrawOp op, int handle, int x, int y, int pivot_x, int pivot_y, double scale,
            double angle, int use_alpha, int result) {
  const KitState& kit = Kit();
  JournalDraw(DrawCall{op, handle, x, y, pivot_x, pivot_y, scale, angle, use_alpha, kit.blend_mode,
                       kit.blend_param, result});
}

// A 1:1 draw with the picture's top left texel on (x, y). The origin may lie far
// off the buffer: a pivoted draw's origin is its position less its pivot.
void BlitAt(const KitPicture& picture, int64_t x, int64_t y, int use_alpha) {
  const uint32_t opacity = static_cast<uint32_t>(BlendOpacity());
  if (opacity == 0) return;
  const int64_t left = std::max<int64_t>(0, x);
  const int64_t top = std::max<int64_t>(0, y);
  const int64_t right = std::min<int64_t>(kScreenWidth, x + picture.width);
  const int64_t bottom = std::min<int64_t>(kScreenHeight, y + picture.height);
  if (left >= right) return;
  const bool reference = Kit().reference_painting;
  uint32_t* buffer = Kit().back_buffer.data();
  for (int64_t sy = top; sy < bottom; ++sy) {
    const uint32_t* in = picture.pixels.data() + (sy - y) * picture.width + (left - x);
    uint32_t* out = buffer + sy * kScreenWidth + left;
    if (reference) {
      PaintRowPlain(out, in, right - left, use_alpha, opacity);
    } else {
      PaintRow(out, in, right - left, use_alpha, opacity);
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

// At scale 1 without a turn the pixel centre sx + 0.5 samples the picture's
// column pivot + (sx + 0.5 - x). With x and pivot whole or half numbers well
// inside a double's exact range, that sum is exact and so is its floor: the
// sampled column is sx - origin for origin = -floor(pivot - x + 0.5), and it falls
// inside the picture for exactly the columns a 1:1 draw at origin covers. The
// same holds for rows. Anything else is left to the sampling.
bool WholeTexelShift(double at, double pivot, int64_t& origin) {
  constexpr double kExactLimit = 0x1p40;
  if (!(std::fabs(at) < kExactLimit && std::fabs(pivot) < kExactLimit)) return false;
  if (2 * at != std::floor(2 * at) || 2 * pivot != std::floor(2 * pivot)) return false;
  origin = static_cast<int64_t>(-std::floor(pivot - at + 0.5));
  return true;
}

// The picture point (pivot_x, pivot_y) lands on screen point (x, y); the picture is
// scaled by `scale` and turned by `angle` radians (clockwise on screen) about it.
void BlitTransformed(const KitPicture& picture, double x, double y, double pivot_x, double pivot_y,
                     double scale, double angle, int use_alpha) {
  const uint32_t opacity = static_cast<uint32_t>(BlendOpacity());
  if (opacity == 0 || scale == 0.0 || !std::isfinite(scale) || !std::isfinite(angle)) return;
  const double c = Snap(std::cos(angle));
  const double s = Snap(std::sin(angle));
  // A settled backdrop is drawn like this every frame: texel to pixel, one to one.
  // The reference painting keeps sampling, so comparisons check this shortcut.
  int64_t origin_x = 0, origin_y = 0;
  if (scale == 1.0 && c == 1.0 && s == 0.0 && !Kit().reference_painting &&
      WholeTexelShift(x, pivot_x, origin_x) && WholeTexelShift(y, pivot_y, origin_y)) {
    BlitAt(picture, origin_x, origin_y, use_alpha);
    return;
  }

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
  std::vector<uint32_t>& buffer = Kit().back_buffer;
  if (Kit().rasterize) FillPixels(buffer.data(), static_cast<int64_t>(buffer.size()), 0xFF000000u);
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
