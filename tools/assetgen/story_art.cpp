/*
 * Draws the story pictures' props straight into an Image: each function takes pixel coordinates
 * and colours and builds its figure from the shared fill, line, glow and blend helpers. Rotated
 * shapes such as leaves and the capsule map each pixel into a local frame using the cosine and
 * sine of their angle, then hand a shape callback and a colour callback to FillShape. Random
 * detail comes from a Sequence or a noise function seeded by the caller. Every call paints over
 * what is already there, so the order of calls on a page decides which piece lies on top.
 */
#include "story_art.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace assetgen {

// (x, y) is the leaf's base, not its centre. The ellipse centre sits half a length along the
// angle, and the midrib runs from the base out to 0.9 of the length.
void DrawLeaf(Image& img, float x, float y, float length, float angle, Rgba color) {
  float ca = std::cos(angle), sa = std::sin(angle);
  float cx = x + ca * length / 2, cy = y + sa * length / 2;
  // The box reaches a full length each way from the centre. The ellipse's longer semi-axis is only
  // length / 2, so no rotation pushes it past the box.
  FillShape(
      img, cx - length, cy - length, cx + length, cy + length,
      [&](float px, float py) {
        float dx = px - cx, dy = py - cy;
        // u runs along the leaf and v across it, found by rotating the offset by -angle. The
        // ellipse is then tested in that unrotated frame.
        float u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
        return SdEllipse(u, v, 0, 0, length / 2, length / 4.5f);
      },
      [&](float px, float py) {
        float dx = px - cx, dy = py - cy;
        float v = -dx * sa + dy * ca;
        // The v < 0 side is scaled by 1.2 and the other side by 0.85, so the leaf has a lit half
        // and a shaded half split along its axis.
        return v < 0 ? Scale(color, 1.2f) : Scale(color, 0.85f);
      });
  DrawLine(img, x, y, x + ca * length * 0.9f, y + sa * length * 0.9f, 0.7f,
           WithAlpha(Scale(color, 0.6f), 0.8f));
}

// Five petals sit 1.2566 rad apart, a fifth of a turn. The first is at -1.5708 rad, which points
// up because y grows downwards. Petal centres are 0.8 r out with radius 0.6 r, so neighbours about
// 0.94 r apart overlap, and the centre disc drawn last covers their inner ends.
void DrawFlower(Image& img, float x, float y, float r, Rgba petal) {
  for (int p = 0; p < 5; ++p) {
    float a = p * 1.2566f - 1.5708f;
    FillCircle(img, x + r * 0.8f * std::cos(a), y + r * 0.8f * std::sin(a), r * 0.6f, petal);
  }
  FillCircle(img, x, y, r * 0.45f, Hex(0xffe36e));
}

// The body is a rounded box, length long and 0.56 length wide, in its local frame. Falling and
// Glowing first paint a fire trail or a halo behind the body. Cracked replaces the window, seeds
// and sprout with a gap and vines.
void DrawCapsule(Image& img, float cx, float cy, float length, float angle, CapsuleState state) {
  float ca = std::cos(angle), sa = std::sin(angle);
  float half = length / 2, h = length * 0.28f;
  // local maps an image point into the capsule's frame: u along its axis, v across it.
  auto local = [&](float x, float y, float& u, float& v) {
    float dx = x - cx, dy = y - cy;
    u = dx * ca + dy * sa;
    v = -dx * sa + dy * ca;
  };
  if (state == CapsuleState::Falling) {
    // A trail of fire behind it, as it comes down through the air.
    for (int i = 0; i < 10; ++i) {
      // Ten glows step back from 0.6 to 2.04 lengths behind the centre (t reaches 0.9). Each is
      // smaller and fainter than the last, and its colour moves from the first colour towards the
      // second.
      float t = i / 10.0f;
      Glow(img, cx - ca * length * (0.6f + t * 1.6f), cy - sa * length * (0.6f + t * 1.6f),
           h * (1.8f - t), WithAlpha(Mix(Hex(0xfff0a0), Hex(0xff4a10), t), 0.55f * (1 - t)));
    }
  }
  if (state == CapsuleState::Glowing) Glow(img, cx, cy, length, WithAlpha(Hex(0x9affc8), 0.4f));
  // The rounded box's farthest point is at most sqrt(half² + h²) from the centre, which is less
  // than half + h. A square box of that half-size therefore holds the body at any angle.
  float ext = half + h;
  FillShape(
      img, cx - ext, cy - ext, cx + ext, cy + ext,
      [&](float x, float y) {
        float u, v;
        local(x, y, u, v);
        // The box spans ±half along u and ±h across it. Its corner radius of 0.95 h makes the ends
        // almost fully round.
        float d = SdRoundBox(u, v, -half, -h, half, h, h * 0.95f);
        if (state == CapsuleState::Cracked) {
          // Broken open at the middle: a jagged gap.
          float jag = 3 + 2.5f * std::sin(v * 0.9f);
          // Taking the larger value with jag - |u| removes every point where |u| < jag. jag swings
          // between 0.5 and 5.5 with v, so the gap is up to 11 pixels wide and its edges wobble.
          d = std::max(d, jag - std::fabs(u));
        }
        return d;
      },
      [&](float x, float y) {
        float u, v;
        local(x, y, u, v);
        // t goes from 0 at v = -h to 1 at v = +h, shading the body across its width. The outer
        // quarter at each end is further dimmed to 0.9.
        float t = (v + h) / (2 * h);
        Rgba c = Mix(Hex(0xf4f8ff), Hex(0x8a98b8), t);
        if (std::fabs(u) > half * 0.75f) c = Scale(c, 0.9f);
        return c;
      });
  // Band and window.
  float wx = cx, wy = cy, wr = h * 0.62f;
  // The window is centred on the capsule but not rotated with it, so the seeds and sprout stay
  // upright at any angle.
  if (state != CapsuleState::Cracked) {
    FillCircle(img, wx, wy, wr + 2, Hex(0x4a5670));
    FillCircle(img, wx, wy, wr, Hex(0x0c2a2a));
    // Seeds inside, one already in leaf.
    for (int i = 0; i < 3; ++i) {
      // The three seeds sit at -0.45, 0 and +0.45 window radii across, a little below the window's
      // centre.
      float sx = wx - wr * 0.45f + i * wr * 0.45f, sy = wy + wr * 0.35f;
      FillEllipse(img, sx, sy, wr * 0.2f, wr * 0.14f, Hex(0xc8a060));
    }
    DrawLine(img, wx, wy + wr * 0.3f, wx, wy - wr * 0.1f, std::max(1.0f, wr * 0.08f),
             Hex(0x4fbf5a));
    // Angles -2.4 and -0.7 rad both have a negative sine, so the two leaves splay up-left and
    // up-right from the top of the stem.
    DrawLeaf(img, wx, wy - wr * 0.1f, wr * 0.55f, -2.4f, Hex(0x6fe86a));
    DrawLeaf(img, wx, wy - wr * 0.1f, wr * 0.55f, -0.7f, Hex(0x4fd85a));
    FillCircle(img, wx - wr * 0.35f, wy - wr * 0.4f, wr * 0.18f, WithAlpha(Hex(0xffffff), 0.6f));
  } else {
    // Vines bursting out of the break.
    for (int i = 0; i < 5; ++i) {
      // Five vines fan out 0.5 rad apart, from -1 to +1 rad around the direction a quarter turn
      // from the capsule's axis. Seeds 700 to 704 give each vine its own wave.
      float a = angle - 1.5708f + (i - 2) * 0.5f;
      DrawVine(img, cx, cy, cx + std::cos(a) * length * 0.9f, cy + std::sin(a) * length * 0.9f,
               std::max(1.5f, length * 0.05f), 6, 700 + i);
    }
  }
}

// Walks the straight segment in steps of about 3 pixels, with at least 8 steps. Each point is
// pushed sideways along the unit normal by a sine whose amplitude grows from 0 at the start to
// wave at the end. Consecutive points are joined by lines that thin to 0.4 of width.
void DrawVine(Image& img, float x0, float y0, float x1, float y1, float width, float wave,
              uint32_t seed) {
  float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  // A zero-length vine has no direction to take a normal from, so nothing is drawn.
  if (len <= 0) return;
  float nx = -dy / len, ny = dx / len;
  Sequence seq(seed);
  // The seed picks the wave's starting phase and the leaf colours, so vines with different seeds
  // look different.
  float phase = seq.Range(0, 6.28f);
  int steps = std::max(8, static_cast<int>(len / 3));
  float px = x0, py = y0;
  for (int i = 1; i <= steps; ++i) {
    float t = i / float(steps);
    float off = wave * std::sin(t * 9 + phase) * t;
    float x = x0 + dx * t + nx * off, y = y0 + dy * t + ny * off;
    float w = width * (1.0f - 0.6f * t);
    DrawLine(img, px, py, x, y, w, Mix(Hex(0x2f8f40), Hex(0x5fc85a), t));
    // Leaves go at steps 3, 9, 15 and so on. (i / 6) % 2 alternates the side: step 3 gets -1, step
    // 9 gets +1. Each leaf is turned 1 rad off the vine's direction.
    if (i % 6 == 3) {
      float side = (i / 6) % 2 ? 1.0f : -1.0f;
      float a = std::atan2(dy, dx) + side * 1.0f;
      // Leaf length shrinks from 4 + 2.2 width near the root towards 4 + 1.1 width at the tip.
      DrawLeaf(img, x, y, 4 + width * 2.2f * (1 - 0.5f * t), a,
               Mix(Hex(0x7fe86a), Hex(0x3faa4a), seq.Unit()));
    }
    px = x;
    py = y;
  }
}

// Scans columns x0..x1 and rows from 1.3 height above bottom down to bottom, clipped to the image.
// Each pixel's heat falls with its height and is jittered by fractal noise, which makes the top
// edge ragged.
void DrawFlames(Image& img, int x0, int x1, int bottom, float height, uint32_t seed,
                float redness) {
  for (int y = std::max(0, static_cast<int>(bottom - height * 1.3f));
       y < std::min(img.height, bottom); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
      float up = (bottom - y) / height;
      float n = Fbm(x / 14.0f, y / 22.0f + seed * 0.1f, 4, seed);
      // up is 0 at bottom and 1 at height. With n = 0.5, heat reaches 0 at up = 1.2. Rows above
      // 1.3 height are never scanned, which cuts off any taller tongue.
      float heat = 1.2f - up - (n - 0.5f) * 1.4f;
      if (heat <= 0) continue;
      heat = std::min(heat, 1.0f);
      // Above 0.7 heat, the colour runs from the mid colour to the brightest one. Below it, the
      // colour runs from the base colour, pulled towards the redder one by redness, up to the mid
      // colour. Alpha is heat × 2.5 capped at 1, so only pixels below 0.4 heat are translucent.
      Rgba c = heat > 0.7f
                   ? Mix(Hex(0xffd060), Hex(0xfff8d8), (heat - 0.7f) / 0.3f)
                   : Mix(Mix(Hex(0xff6a10), Hex(0xc81e0a), redness), Hex(0xffd060), heat / 0.7f);
      BlendPixel(img, x, y, WithAlpha(c, std::min(1.0f, heat * 2.5f)));
    }
}

void DrawHills(Image& img, float horizon, bool river, uint32_t seed) {
  // There are three layers, each 22 pixels lower than the last and with its colour moved further
  // towards the second colour. Later layers cover the lower parts of the earlier ones.
  for (int layer = 0; layer < 3; ++layer) {
    float base = horizon + layer * 22;
    Rgba c = Mix(Hex(0x7fc86a), Hex(0x3f9a4a), layer / 2.0f);
    for (int x = 0; x < img.width; ++x) {
      float top = base - 14 * ValueNoise(x / 60.0f, layer * 3.0f, seed + layer) -
                  6 * std::sin(x / 37.0f + layer);
      // The top row of each column gets coverage equal to the fractional part of top, which
      // softens the edge. Below it, the colour darkens towards 0.7 of the layer colour over 80
      // pixels.
      for (int y = static_cast<int>(top); y < img.height; ++y)
        BlendPixel(img, x, y, Mix(c, Scale(c, 0.7f), (y - top) / 80.0f),
                   y == static_cast<int>(top) ? top - std::floor(top) : 1.0f);
    }
  }
  if (river) {
    float w0 = 4, w1 = 46;
    // The river starts 20 pixels below the horizon and widens from 4 to 46 pixels at the bottom.
    // Its centre swings on a sine around 0.55 of the width and drifts 30 pixels left.
    int y0 = static_cast<int>(horizon + 20);
    for (int y = y0; y < img.height; ++y) {
      float t = (y - y0) / float(img.height - y0);
      float centre = img.width * 0.55f + 40 * std::sin(t * 3.5f) - 30 * t;
      float half = (w0 + (w1 - w0) * t) / 2;
      for (int x = static_cast<int>(centre - half - 1); x <= static_cast<int>(centre + half + 1);
           ++x) {
        // Measured from each pixel's centre, cover is 1 within the half-width and 0 beyond
        // half-width + 0.5. It ramps linearly across the one-pixel edge.
        float cover = std::clamp(half + 0.5f - std::fabs(x + 0.5f - centre), 0.0f, 1.0f);
        BlendPixel(img, x, y, Mix(Hex(0x7fd0ff), Hex(0x3f8ae0), t), cover);
      }
    }
  }
}

// Every part is a fraction of height measured up from feet. The body runs from 0.1 to 0.72 height,
// the legs go down to the feet, the right arm is raised to 0.95 height and the left arm is
// lowered. The head, centred at 0.9 height, and a hair ellipse are drawn last.
void DrawPerson(Image& img, float x, float feet, float height, Rgba clothes) {
  float head = height * 0.18f;
  FillRoundRect(img, x - height * 0.16f, feet - height * 0.72f, x + height * 0.16f,
                feet - height * 0.1f, height * 0.08f, clothes);
  DrawLine(img, x - height * 0.08f, feet - height * 0.12f, x - height * 0.1f, feet, height * 0.09f,
           Hex(0x3a2a2a));
  DrawLine(img, x + height * 0.08f, feet - height * 0.12f, x + height * 0.1f, feet, height * 0.09f,
           Hex(0x3a2a2a));
  DrawLine(img, x + height * 0.14f, feet - height * 0.62f, x + height * 0.32f,
           feet - height * 0.95f, height * 0.08f, Hex(0xf0c8a8));
  DrawLine(img, x - height * 0.14f, feet - height * 0.62f, x - height * 0.25f,
           feet - height * 0.35f, height * 0.08f, Hex(0xf0c8a8));
  FillCircle(img, x, feet - height * 0.72f - head, head, Hex(0xf0c8a8));
  FillEllipse(img, x, feet - height * 0.72f - head * 1.5f, head * 1.05f, head * 0.6f,
              Hex(0x3a2a20));
}

void DrawHeart(Image& img, float cx, float cy, float size, Rgba color) {
  // A square turned on its corner with a round lobe on each upper side.
  const float a = size * 1.1f;
  const float lobe = a / 2;
  // k is the offset on both axes from the diamond's centre to the midpoint of each upper side, a /
  // (2√2). Each lobe has radius a / 2, so the circle takes that whole side as its diameter.
  const float k = a / (2 * 1.41421356f);
  // The diamond's centre is lowered 0.2 size below cy, because the lobes add height above it.
  const float sy = cy + size * 0.2f;
  FillShape(
      img, cx - size * 1.4f, cy - size * 1.4f, cx + size * 1.4f, cy + size * 1.4f,
      [&](float x, float y) {
        // Rotating the offset by 45 degrees turns the axis-aligned box in (u, v) into a diamond on
        // screen.
        float u = ((x - cx) + (y - sy)) / 1.41421356f, v = ((y - sy) - (x - cx)) / 1.41421356f;
        float square = SdRoundBox(u, v, -a / 2, -a / 2, a / 2, a / 2, 0.0f);
        float left = SdCircle(x, y, cx - k, sy - k, lobe);
        float right = SdCircle(x, y, cx + k, sy - k, lobe);
        // The minimum joins the diamond and both lobes into one shape.
        return std::min(square, std::min(left, right));
      },
      [&](float, float) { return color; });
}

// The trail circles sit 0.175, 0.35 and 0.525 of the way from (tx, ty) towards the centre and grow
// from radius 2.5 to 6.5. Nine puffs 0.698 rad apart, nine steps making a full turn, ring an
// ellipse of 0.85 r by 0.62 r. A central ellipse then fills the middle.
void DrawThought(Image& img, float cx, float cy, float r, float tx, float ty) {
  for (int i = 0; i < 3; ++i) {
    float t = (i + 1) / 4.0f;
    float x = tx + (cx - tx) * t * 0.7f, y = ty + (cy - ty) * t * 0.7f;
    FillCircle(img, x, y, 2.5f + i * 2, WithAlpha(Hex(0xeaf4ff), 0.85f));
  }
  for (int i = 0; i < 9; ++i) {
    float a = i * 0.698f;
    FillCircle(img, cx + r * 0.85f * std::cos(a), cy + r * 0.62f * std::sin(a), r * 0.32f,
               WithAlpha(Hex(0xeaf4ff), 0.9f));
  }
  FillEllipse(img, cx, cy, r, r * 0.72f, WithAlpha(Hex(0xeaf4ff), 0.9f));
}

void DrawRocks(Image& img, float x0, float y0, float x1, float y1, int count, float spread,
               uint32_t seed) {
  Sequence seq(seed);
  for (int i = 0; i < count; ++i) {
    float t = seq.Unit();
    // Each rock sits at a random fraction along the segment. It is jittered by up to spread in x
    // and half that in y.
    float x = x0 + (x1 - x0) * t + seq.Range(-spread, spread);
    float y = y0 + (y1 - y0) * t + seq.Range(-spread, spread) * 0.5f;
    float r = seq.Range(1.2f, 4.5f);
    // s is drawn once per rock, so both the outline noise and the sequence of later rocks stay
    // fixed for a given seed.
    uint32_t s = seq.Next();
    FillShape(
        img, x - r * 1.5f, y - r * 1.5f, x + r * 1.5f, y + r * 1.5f,
        [&](float px, float py) {
          float a = std::atan2(py - y, px - x);
          // The outline is a circle whose radius is 0.8 r plus 0.3 r times a noise value that
          // depends on the angle around the rock.
          return std::hypot(px - x, py - y) - r * (0.8f + 0.3f * ValueNoise(a * 1.5f + 3, 0, s));
        },
        [&](float px, float py) {
          // Light comes from the upper left: lit falls as (px - x) + (py - y) grows, clamped to
          // 0.2..1.
          float lit = std::clamp(0.6f - ((px - x) + (py - y)) / (r * 2), 0.2f, 1.0f);
          return Scale(Hex(0xb8c4d8), lit);
        });
  }
}

// The trunk rises to 0.45 height. The canopy circle is centred at 0.62 height, and a smaller
// circle offset up and to the left is drawn over it.
void DrawTree(Image& img, float x, float ground, float height) {
  DrawLine(img, x, ground, x, ground - height * 0.45f, height * 0.09f, Hex(0x6a4a2a));
  FillCircle(img, x, ground - height * 0.62f, height * 0.3f, Hex(0x3f9a4a));
  FillCircle(img, x - height * 0.12f, ground - height * 0.7f, height * 0.18f, Hex(0x5fba5a));
}

void DrawDottedPath(Image& img, const float* xs, const float* ys, int count, Rgba color) {
  // Points are joined by straight segments. Each segment gets one dot per 8 whole pixels of
  // length, starting at its first point and stopping short of the next, so shared points are
  // dotted once. A segment under 8 pixels gets no dots, and the final point is never dotted.
  for (int i = 0; i + 1 < count; ++i) {
    float len = std::hypot(xs[i + 1] - xs[i], ys[i + 1] - ys[i]);
    int dots = static_cast<int>(len / 8);
    for (int d = 0; d < dots; ++d) {
      float t = d / float(dots);
      FillCircle(img, xs[i] + (xs[i + 1] - xs[i]) * t, ys[i] + (ys[i + 1] - ys[i]) * t, 1.3f,
                 color);
    }
  }
}

void Vignette(Image& img, float strength) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      float dx = (x - img.width / 2.0f) / (img.width / 2.0f),
            dy = (y - img.height / 2.0f) / (img.height / 2.0f);
      // dx and dy run from -1 to 1, so dx² + dy² is 0 at the centre and 2 at the corners.
      // Darkening starts beyond 0.4 and reaches full strength only at the corners. Example: at the
      // middle of an edge the value is 1, so d = 0.6 / 1.6 = 0.375.
      float d = std::clamp((dx * dx + dy * dy - 0.4f) / 1.6f, 0.0f, 1.0f);
      BlendPixel(img, x, y, WithAlpha(Hex(0x000000), d * strength));
    }
}

}  // namespace assetgen
