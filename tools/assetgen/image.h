// The canvas every picture is drawn on, and the small set of antialiased
// drawing operations the pictures are built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

// A straight (not premultiplied) colour, each channel 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

Rgba Hex(uint32_t rgb, float alpha = 1.0f);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Scale(Rgba c, float brightness);
Rgba WithAlpha(Rgba c, float alpha);

// Premultiplied RGBA floats, row by row; starts fully transparent.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<float> pixels;
  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0.0f) {}
};

// Paints colour c over the pixel with the given coverage (0..1).
void BlendPixel(Image& image, int x, int y, Rgba c, float coverage = 1.0f);
// Replaces the pixel.
void SetPixel(Image& image, int x, int y, Rgba c);
// The pixel as a straight colour (transparent outside the image).
Rgba GetPixel(const Image& image, int x, int y);

void Fill(Image& image, Rgba c);
void FillRect(Image& image, int x0, int y0, int x1, int y1, Rgba c);  // x1, y1 exclusive

// Signed distances (negative inside) for the shapes below, in pixel units.
float SdCircle(float x, float y, float cx, float cy, float r);
float SdRoundBox(float x, float y, float x0, float y0, float x1, float y1, float radius);
float SdSegment(float x, float y, float ax, float ay, float bx, float by);
float SdEllipse(float x, float y, float cx, float cy, float rx, float ry);

// Paints every pixel of the box (x0..x1, y0..y1) that the shape covers, with
// antialiased edges; paint(x, y) gives the colour at the pixel centre.
template <class Shape, class Paint>
void FillShape(Image& image, float x0, float y0, float x1, float y1, Shape shape, Paint paint) {
  int ix0 = x0 < 0 ? 0 : static_cast<int>(x0);
  int iy0 = y0 < 0 ? 0 : static_cast<int>(y0);
  int ix1 = x1 + 1 > image.width ? image.width : static_cast<int>(x1 + 1);
  int iy1 = y1 + 1 > image.height ? image.height : static_cast<int>(y1 + 1);
  for (int y = iy0; y < iy1; ++y) {
    for (int x = ix0; x < ix1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float d = shape(px, py);
      float cover = 0.5f - d;
      if (cover <= 0) continue;
      if (cover > 1) cover = 1;
      BlendPixel(image, x, y, paint(px, py), cover);
    }
  }
}

void FillCircle(Image& image, float cx, float cy, float r, Rgba c);
void FillEllipse(Image& image, float cx, float cy, float rx, float ry, Rgba c);
void FillRoundRect(Image& image, float x0, float y0, float x1, float y1, float radius, Rgba c);
void StrokeRoundRect(Image& image, float x0, float y0, float x1, float y1, float radius,
                     float width, Rgba c);
void DrawLine(Image& image, float ax, float ay, float bx, float by, float width, Rgba c);
void StrokeCircle(Image& image, float cx, float cy, float r, float width, Rgba c);
// A soft round glow: colour c fading to nothing at radius r.
void Glow(Image& image, float cx, float cy, float r, Rgba c);
// Vertical gradient over the whole image, top to bottom.
void VerticalGradient(Image& image, Rgba top, Rgba bottom);

// Draws src over dst with its top left at (x, y), at an extra opacity.
void DrawImage(Image& dst, const Image& src, int x, int y, float opacity = 1.0f);
// Draws src scaled about its point (px, py), placed at (x, y), bilinear.
void DrawImageScaled(Image& dst, const Image& src, float x, float y, float px, float py,
                     float scale, float opacity = 1.0f);
// The rectangle (x, y, w, h) of src as a new image.
Image Crop(const Image& src, int x, int y, int w, int h);

// A field of stars, placed by a fixed seed so every run draws the same sky.
void DrawStars(Image& image, int count, uint32_t seed, float brightness = 1.0f);

// 8-bit straight RGBA bytes, row by row.
std::vector<uint8_t> ToRgba8(const Image& image);

}  // namespace assetgen
