// Small sprites: the ball, the eleven paddles, the heroine's two poses and the
// cursors of the menus and the name input.
#include <cmath>
#include <string>
#include <vector>

#include "heroine_art.h"
#include "png_writer.h"
#include "tasks.h"

namespace assetgen {

namespace {

// The ball: a glowing seed of light; a bright band turns a third of a turn
// per frame.
Image Ball() {
  Image sheet(39, 13);
  for (int frame = 0; frame < 3; ++frame) {
    float ox = frame * 13.0f;
    float cx = ox + 6.5f, cy = 6.5f, r = 6.2f;
    float turn = frame * 2.0944f;
    FillShape(
        sheet, ox, 0, ox + 13, 13, [&](float x, float y) { return SdCircle(x, y, cx, cy, r); },
        [&](float x, float y) {
          float nx = (x - cx) / r, ny = (y - cy) / r;
          float light = std::clamp(0.55f - 0.45f * (nx + ny) + 0.2f, 0.0f, 1.0f);
          // A band across the sphere, rotated with the frame.
          float band = std::fabs(nx * std::cos(turn) + ny * std::sin(turn));
          Rgba base = Mix(Hex(0x1f9f8a), Hex(0xe8fff4), light);
          if (band < 0.22f) base = Mix(base, Hex(0x7dff9a), 0.6f);
          return base;
        });
    FillCircle(sheet, cx - 2, cy - 2.2f, 1.6f, WithAlpha(Hex(0xffffff), 0.95f));
    StrokeCircle(sheet, cx, cy, r - 0.4f, 0.8f, WithAlpha(Hex(0x0b4038), 0.8f));
  }
  return sheet;
}

// A paddle of growth stage `stage` (1..11): a hovering capsule bar that
// sprouts more leaves and turns greener as the retries add up.
Image Paddle(int stage, int width) {
  Image img(width, 20);
  float t = (stage - 1) / 10.0f;
  Rgba body = Mix(Hex(0x9fb4d8), Hex(0x7fd18a), t);
  float x0 = 0.5f, x1 = width - 0.5f;
  // Thruster glow under the bar.
  for (float gx : {width * 0.25f, width * 0.75f})
    Glow(img, gx, 13, 7, WithAlpha(Hex(0x7fe8ff), 0.55f));
  FillShape(
      img, x0, 0, x1, 11,
      [&](float x, float y) { return SdRoundBox(x, y, x0, 0.5f, x1, 10.5f, 5); },
      [&](float, float y) { return Mix(Scale(body, 1.3f), Scale(body, 0.6f), y / 10.5f); });
  StrokeRoundRect(img, x0 + 0.5f, 1, x1 - 0.5f, 10, 4.5f, 1, WithAlpha(Scale(body, 0.35f), 0.9f));
  DrawLine(img, 5, 2.5f, width - 5, 2.5f, 1.2f, WithAlpha(Hex(0xffffff), 0.7f));
  // The window strip in the middle.
  FillRoundRect(img, width / 2.0f - 8, 4, width / 2.0f + 8, 8, 2, Hex(0x16324a));
  FillRoundRect(img, width / 2.0f - 7, 4.8f, width / 2.0f + 7, 7.2f, 1.2f,
                Mix(Hex(0x5fd8ff), Hex(0xb8ff9a), t));
  // Leaves, one more per stage, alternating from the ends inwards.
  int leaves = stage - 1;
  for (int i = 0; i < leaves; ++i) {
    int side = i % 2 == 0 ? -1 : 1;
    float along = 4 + (i / 2) * 3.2f;
    float lx = side < 0 ? along : width - along;
    float ly = 10.5f + (i % 3 == 0 ? 1 : 0);
    float dir = side < 0 ? -1 : 1;
    FillShape(
        img, lx - 5, ly - 1, lx + 5, ly + 8,
        [&](float x, float y) { return SdEllipse(x, y, lx + dir * 1.8f, ly + 3.2f, 1.8f, 3.6f); },
        [&](float, float y) { return Mix(Hex(0x8fe86a), Hex(0x2e8b3e), (y - ly) / 7); });
  }
  if (stage >= 11) {
    for (float fx : {width * 0.2f, width * 0.8f}) {
      for (int p = 0; p < 5; ++p) {
        float a = p * 1.2566f;
        FillCircle(img, fx + 2.2f * std::cos(a), 5.5f + 2.2f * std::sin(a), 1.6f, Hex(0xff9ec4));
      }
      FillCircle(img, fx, 5.5f, 1.3f, Hex(0xffe070));
    }
  }
  return img;
}

// The name-input cursor: a glowing frame around one 27 x 29 letter cell.
Image NameCursor() {
  Image img(27, 41);
  StrokeRoundRect(img, 1.5f, 1.5f, 25.5f, 39.5f, 4, 2.2f, WithAlpha(Hex(0x0b1a30), 0.7f));
  StrokeRoundRect(img, 1.5f, 1.5f, 25.5f, 39.5f, 4, 1.4f, Hex(0x8ff0ff));
  FillRoundRect(img, 4, 35, 23, 38, 1.5f, Hex(0xfff2a0));
  return img;
}

Image Arrow(bool up) {
  Image img(26, 14);
  auto tri = [&](float grow, Rgba c) {
    float tip = up ? 1.5f - grow : 12.5f + grow;
    float base = up ? 12.0f + grow : 2.0f - grow;
    FillShape(
        img, 0, 0, 26, 14,
        [&](float x, float y) {
          // Inside when between the two slanted edges and the base.
          float t = (y - tip) / (base - tip);
          if (t < 0 || t > 1) return 1.0f;
          float half = 11.5f * t + grow;
          return std::fabs(x - 13) - half;
        },
        [&](float, float) { return c; });
  };
  tri(1.0f, WithAlpha(Hex(0x0a1830), 0.8f));
  tri(0.0f, Hex(0xa8e6ff));
  return img;
}

}  // namespace

void AddSpriteTasks(TaskList& tasks) {
  tasks.push_back({"ball and paddles", [] {
                     bool ok = WritePng("画像/ball.png", Ball());
                     for (int stage = 1; stage <= 11; ++stage) {
                       int width = stage <= 7 ? 50 : stage <= 10 ? 68 : 86;
                       char path[64];
                       std::snprintf(path, sizeof path, "画像/paddle/%02d.png", stage);
                       ok = WritePng(path, Paddle(stage, width)) && ok;
                     }
                     return ok;
                   }});
  tasks.push_back({"heroine and cursors", [] {
                     bool ok = WritePng("画像/Zavud_dot_20120115.png", HeroineStanding());
                     ok = WritePng("画像/Zavud_dot_20120310+.png", HeroineCheering()) && ok;
                     ok = WritePng("画像/cursor.png", NameCursor()) && ok;
                     ok = WritePng("画像/cursor_up.png", Arrow(true)) && ok;
                     ok = WritePng("画像/cursor_down.png", Arrow(false)) && ok;
                     return ok;
                   }});
}

}  // namespace assetgen
