/*
 * Draws into Image canvases that hold premultiplied float RGBA, while every Rgba passed in or
 * returned is a straight colour; SetPixel and BlendPixel premultiply on the way in, and GetPixel
 * and ToRgba8 divide by alpha on the way out. Shapes are signed-distance functions handed to the
 * FillShape template, which turns distance into edge coverage and calls BlendPixel, so shapes,
 * strokes, lines and glows all composite the same way. DrawImage, DrawImageScaled and Crop move
 * pixels between canvases through the same conversions.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace assetgen {

// Splits 0xRRGGBB into channels divided by 255: 0xff8000 gives r 1, g 128/255 ≈ 0.502 and b 0.
Rgba Hex(uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

Rgba Mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Rgba Scale(Rgba c, float k) {
  // Caps each colour channel at 1, so k above 1 saturates instead of overshooting; alpha is left
  // alone.
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

Rgba WithAlpha(Rgba c, float alpha) {
  return {c.r, c.g, c.b, alpha};
}

void BlendPixel(Image& image, int x, int y, Rgba c, float coverage) {
  // Pixels outside the canvas are dropped silently, so shapes and images may hang over the edges.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  // Coverage scales the colour's own alpha, and a zero or negative result leaves the pixel
  // untouched.
  float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  float* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  // Source-over in premultiplied form, new = c·a + old·(1−a): opaque red at coverage 0.5 on an
  // empty pixel gives (0.5, 0, 0, 0.5), which GetPixel reads back as red at alpha 0.5.
  float keep = 1 - a;
  p[0] = c.r * a + p[0] * keep;
  p[1] = c.g * a + p[1] * keep;
  p[2] = c.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

void SetPixel(Image& image, int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  float* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  // Overwrites without blending, storing the colour premultiplied to keep the canvas layout.
  p[0] = c.r * c.a;
  p[1] = c.g * c.a;
  p[2] = c.b * c.a;
  p[3] = c.a;
}

Rgba GetPixel(const Image& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {0, 0, 0, 0};
  const float* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  // A fully transparent pixel comes back as transparent black instead of dividing by zero.
  if (p[3] <= 0) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Fill(Image& image, Rgba c) {
  // Blends c over the whole canvas rather than replacing it, so a translucent c only tints what is
  // there.
  FillRect(image, 0, 0, image.width, image.height, c);
}

void FillRect(Image& image, int x0, int y0, int x1, int y1, Rgba c) {
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) BlendPixel(image, x, y, c);
}

float SdCircle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

float SdRoundBox(float x, float y, float x0, float y0, float x1, float y1, float radius) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // Half extents are shrunk by the corner radius, and subtracting radius at the end grows the box
  // back with rounded corners. For the box 0..10 with radius 2, the point (5, 5) gives hx = 3, qx
  // = qy = −3, outside 0 and −3 − 2 = −5, its distance to the nearest edge.
  float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SdSegment(float x, float y, float ax, float ay, float bx, float by) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  // t projects the point onto the segment, clamped to its ends so the ends become round caps; a
  // zero-length segment measures to a.
  float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - dx * t, py - dy * t);
}

float SdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  // Scaled-circle distance, corrected by the gradient length: good enough for
  // antialiasing edges of moderately flat ellipses.
  float nx = (x - cx) / rx, ny = (y - cy) / ry;
  // k is 1 on the ellipse, and dividing k − 1 by its gradient length g/k gives an approximate
  // distance: for rx = ry = 5 and a point 10 to the right, nx = 2, k = 2, g = 0.4, so (2 −
  // 1)·2/0.4 = 5.
  float k = std::hypot(nx, ny);
  float gx = nx / rx, gy = ny / ry;
  float g = std::hypot(gx, gy);
  // At the centre the gradient vanishes, so the centre gets the depth of the shorter semi-axis.
  if (g <= 0) return -std::min(rx, ry);
  return (k - 1) * k / g;
}

void FillCircle(Image& image, float cx, float cy, float r, Rgba c) {
  // The box is the circle's bounds plus one pixel, room for the half-pixel coverage ramp in
  // FillShape.
  FillShape(
      image, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
      [&](float x, float y) { return SdCircle(x, y, cx, cy, r); }, [&](float, float) { return c; });
}

void FillEllipse(Image& image, float cx, float cy, float rx, float ry, Rgba c) {
  FillShape(
      image, cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1,
      [&](float x, float y) { return SdEllipse(x, y, cx, cy, rx, ry); },
      [&](float, float) { return c; });
}

void FillRoundRect(Image& image, float x0, float y0, float x1, float y1, float radius, Rgba c) {
  FillShape(
      image, x0 - 1, y0 - 1, x1 + 1, y1 + 1,
      [&](float x, float y) { return SdRoundBox(x, y, x0, y0, x1, y1, radius); },
      [&](float, float) { return c; });
}

void StrokeRoundRect(Image& image, float x0, float y0, float x1, float y1, float radius,
                     float width, Rgba c) {
  // |distance| − half turns the outline into a band width wide, centred on it.
  float half = width / 2;
  FillShape(
      image, x0 - width - 1, y0 - width - 1, x1 + width + 1, y1 + width + 1,
      [&](float x, float y) { return std::fabs(SdRoundBox(x, y, x0, y0, x1, y1, radius)) - half; },
      [&](float, float) { return c; });
}

void DrawLine(Image& image, float ax, float ay, float bx, float by, float width, Rgba c) {
  float half = width / 2;
  FillShape(
      image, std::min(ax, bx) - width - 1, std::min(ay, by) - width - 1,
      std::max(ax, bx) + width + 1, std::max(ay, by) + width + 1,
      [&](float x, float y) { return SdSegment(x, y, ax, ay, bx, by) - half; },
      [&](float, float) { return c; });
}

void StrokeCircle(Image& image, float cx, float cy, float r, float width, Rgba c) {
  float half = width / 2;
  FillShape(
      image, cx - r - width - 1, cy - r - width - 1, cx + r + width + 1, cy + r + width + 1,
      [&](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, r)) - half; },
      [&](float, float) { return c; });
}

void Glow(Image& image, float cx, float cy, float r, Rgba c) {
  // The box has no margin past r, since the paint fades out there; coverage still comes from the
  // circle's edge.
  FillShape(
      image, cx - r, cy - r, cx + r, cy + r,
      [&](float x, float y) { return SdCircle(x, y, cx, cy, r); },
      [&](float x, float y) {
        // Alpha falls with the square of the distance left to the rim: halfway out t = 0.5, giving
        // a quarter of c.a.
        float t = 1 - std::hypot(x - cx, y - cy) / r;
        return WithAlpha(c, c.a * t * t);
      });
}

void VerticalGradient(Image& image, Rgba top, Rgba bottom) {
  for (int y = 0; y < image.height; ++y) {
    // Row y gets t = y/(height−1), so the first row is exactly top and the last exactly bottom; a
    // one-row image gets top.
    Rgba c = Mix(top, bottom, image.height > 1 ? y / float(image.height - 1) : 0.0f);
    for (int x = 0; x < image.width; ++x) BlendPixel(image, x, y, c);
  }
}

void DrawImage(Image& dst, const Image& src, int x, int y, float opacity) {
  for (int sy = 0; sy < src.height; ++sy)
    for (int sx = 0; sx < src.width; ++sx) {
      Rgba c = GetPixel(src, sx, sy);
      // Opacity acts as coverage, and transparent source pixels are skipped.
      if (c.a > 0) BlendPixel(dst, x + sx, y + sy, c, opacity);
    }
}

static Rgba SampleBilinear(const Image& src, float x, float y) {
  // Moves pixel centres onto integer coordinates: x = 1.0 becomes 0.5, so ix = 0 and tx = 0.5
  // weigh pixels 0 and 1 equally.
  x -= 0.5f;
  y -= 0.5f;
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float tx = x - ix, ty = y - iy;
  float acc[4] = {0, 0, 0, 0};
  const int dx[4] = {0, 1, 0, 1}, dy[4] = {0, 0, 1, 1};
  const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
  for (int k = 0; k < 4; ++k) {
    int sx = ix + dx[k], sy = iy + dy[k];
    // Neighbours outside src add nothing, so edges fade to transparent instead of repeating the
    // border.
    if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
    const float* p = &src.pixels[(static_cast<size_t>(sy) * src.width + sx) * 4];
    for (int c = 0; c < 4; ++c) acc[c] += p[c] * w[k];
  }
  // The weighted sum is premultiplied, so colour is divided by the blended alpha to return a
  // straight colour.
  if (acc[3] <= 0) return {0, 0, 0, 0};
  return {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]};
}

void DrawImageScaled(Image& dst, const Image& src, float x, float y, float px, float py,
                     float scale, float opacity) {
  if (scale <= 0) return;
  // Point (px, py) of src lands on (x, y): with scale 2, px = 0 and x = 10, left is 10 and
  // destination pixel 10 samples src at (10.5 − 10)/2 = 0.25.
  float left = x - px * scale, top = y - py * scale;
  int x0 = std::max(0, static_cast<int>(std::floor(left)));
  int y0 = std::max(0, static_cast<int>(std::floor(top)));
  int x1 = std::min(dst.width, static_cast<int>(std::ceil(left + src.width * scale)));
  int y1 = std::min(dst.height, static_cast<int>(std::ceil(top + src.height * scale)));
  for (int dy = y0; dy < y1; ++dy)
    for (int dx = x0; dx < x1; ++dx) {
      Rgba c = SampleBilinear(src, (dx + 0.5f - left) / scale, (dy + 0.5f - top) / scale);
      if (c.a > 0) BlendPixel(dst, dx, dy, c, opacity);
    }
}

Image Crop(const Image& src, int x, int y, int w, int h) {
  Image out(w, h);
  for (int sy = 0; sy < h; ++sy)
    for (int sx = 0; sx < w; ++sx) SetPixel(out, sx, sy, GetPixel(src, x + sx, y + sy));
  return out;
}

void DrawStars(Image& image, int count, uint32_t seed, float brightness) {
  // Each star takes four draws in a fixed order; changing the order or number of draws moves every
  // later star.
  Sequence seq(seed);
  for (int i = 0; i < count; ++i) {
    float x = seq.Range(0, image.width), y = seq.Range(0, image.height);
    float b = seq.Unit();
    float tint = seq.Unit();
    Rgba c = Mix(Hex(0xaecbff), Hex(0xfff1d6), tint);
    // level runs from 0.25 to 1 times brightness, and b squared skews it towards dim; the dot
    // radius runs from 0.45 to 0.95.
    float level = (0.25f + 0.75f * b * b) * brightness;
    // Stars with b above 0.93 also get a glow and a four-point cross under the dot.
    if (b > 0.93f) {
      Glow(image, x, y, 4.5f, WithAlpha(c, 0.5f * level));
      DrawLine(image, x - 3.5f, y, x + 3.5f, y, 0.7f, WithAlpha(c, 0.6f * level));
      DrawLine(image, x, y - 3.5f, x, y + 3.5f, 0.7f, WithAlpha(c, 0.6f * level));
    }
    FillCircle(image, x, y, 0.45f + 0.5f * b, WithAlpha(c, std::min(1.0f, level)));
  }
}

std::vector<uint8_t> ToRgba8(const Image& image) {
  std::vector<uint8_t> out(static_cast<size_t>(image.width) * image.height * 4);
  for (size_t i = 0; i < out.size() / 4; ++i) {
    const float* p = &image.pixels[i * 4];
    // Alpha is clamped, then colour is un-premultiplied and rounded: a stored (0.25, 0, 0, 0.5)
    // becomes red 127.5 → 128 with alpha 128.
    float a = std::clamp(p[3], 0.0f, 1.0f);
    for (int c = 0; c < 3; ++c) {
      float v = a > 0 ? p[c] / a : 0.0f;
      out[i * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    }
    out[i * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255));
  }
  return out;
}

}  // namespace assetgen
