// Full-screen pictures: the play screen's background, frame and covers, the
// title and ranking backdrops, the translucent bands and the story frame.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "jpeg_writer.h"
#include "noise.h"
#include "png_writer.h"
#include "space_scenery.h"
#include "tasks.h"

namespace assetgen {

namespace {

const Rgba kFrameDark = Hex(0x0e1628);
const Rgba kFrameMid = Hex(0x1d2c4a);
const Rgba kFrameLine = Hex(0x4f7fb8);
const Rgba kGlowLine = Hex(0x7fd8ff);

// The info panel's window on the play screen; its text is drawn under the frame.
constexpr int kPanelX0 = 528, kPanelY0 = 298, kPanelX1 = 632, kPanelY1 = 444;

Image Back() {
  Image img(640, 480);
  SpaceSky(img, Hex(0x050a1e), Hex(0x0c0820), Hex(0x1a3a7a), 0.35f, 1001, 260);
  // A dark glass behind the info panel's text, seen through the frame's window.
  FillRoundRect(img, kPanelX0 - 2, kPanelY0 - 2, kPanelX1 + 2, kPanelY1 + 2, 4,
                WithAlpha(Hex(0x040812), 0.85f));
  return img;
}

// A recessed display box, like the HUD's number windows.
void Inset(Image& img, float x0, float y0, float x1, float y1) {
  FillRoundRect(img, x0, y0, x1, y1, 5, Hex(0x070b16));
  StrokeRoundRect(img, x0 + 0.5f, y0 + 0.5f, x1 - 0.5f, y1 - 0.5f, 5, 1, Hex(0x2a3d60));
  DrawLine(img, x0 + 5, y1 - 0.5f, x1 - 5, y1 - 0.5f, 1, WithAlpha(Hex(0x6a9ad8), 0.6f));
}

// Panel plating with faint rivet lines, over a region of the frame.
void Plating(Image& img, int x0, int y0, int x1, int y1, uint32_t seed) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float n = Fbm(x / 40.0f, y / 40.0f, 3, seed);
      float t = (y - y0) / float(y1 - y0);
      Rgba c = Mix(Mix(kFrameMid, kFrameDark, t), Hex(0x24365a), n * 0.35f);
      SetPixel(img, x, y, c);
    }
  for (int y = y0 + 40; y < y1; y += 80)
    DrawLine(img, x0 + 6, y, x1 - 6, y, 1, WithAlpha(Hex(0x000000), 0.35f));
}

Image Mask() {
  Image img(640, 480);
  Plating(img, 0, 0, 160, 480, 1101);
  Plating(img, 480, 0, 640, 480, 1102);
  // HUD: a plate under each label and a display box under each number.
  for (int y : {20, 150, 280}) {
    FillRoundRect(img, 4, y - 4, 156, y + 32, 6, WithAlpha(Hex(0x2a4068), 0.9f));
    StrokeRoundRect(img, 4.5f, y - 3.5f, 155.5f, y + 31.5f, 6, 1, WithAlpha(kFrameLine, 0.8f));
    Inset(img, 4, y + 40, 156, y + 80);
  }
  // The heroine's corner: a small landing pad.
  FillRoundRect(img, 104, 472, 160, 480, 3, Hex(0x2a3d60));
  DrawLine(img, 108, 472.5f, 156, 472.5f, 1, kGlowLine);
  // Right column: a recess for the bonus label, a scanner, the panel frame.
  Inset(img, 484, 16, 638, 66);
  for (int ring = 0; ring < 4; ++ring)
    StrokeCircle(img, 560, 180, 22.0f + ring * 20, 1, WithAlpha(kFrameLine, 0.55f - ring * 0.1f));
  DrawLine(img, 480, 180, 640, 180, 1, WithAlpha(kFrameLine, 0.35f));
  DrawLine(img, 560, 100, 560, 260, 1, WithAlpha(kFrameLine, 0.35f));
  FillCircle(img, 560, 180, 4, WithAlpha(kGlowLine, 0.8f));
  // Clear the panel window, then frame it.
  for (int y = kPanelY0; y < kPanelY1; ++y)
    for (int x = kPanelX0; x < kPanelX1; ++x) SetPixel(img, x, y, {0, 0, 0, 0});
  StrokeRoundRect(img, kPanelX0 - 2.5f, kPanelY0 - 2.5f, kPanelX1 + 2.5f, kPanelY1 + 2.5f, 4, 3,
                  Hex(0x2a3d60));
  StrokeRoundRect(img, kPanelX0 - 1.5f, kPanelY0 - 1.5f, kPanelX1 + 1.5f, kPanelY1 + 1.5f, 3, 1,
                  kGlowLine);
  // Glowing edges along the field's sides (outside the field itself).
  for (int y = 0; y < 480; ++y) {
    SetPixel(img, 159, y, Hex(0x9fe4ff));
    SetPixel(img, 158, y, Hex(0x3a6aa8));
    SetPixel(img, 480, y, Hex(0x9fe4ff));
    SetPixel(img, 481, y, Hex(0x3a6aa8));
  }
  return img;
}

Image Cover() {
  Image img(320, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 320; ++x) {
      float edge = std::fabs(x - 160) / 160.0f;
      SetPixel(
          img, x, y,
          WithAlpha(Mix(Hex(0x0a1430), Hex(0x140a28), y / 480.0f), 0.55f + 0.3f * edge * edge));
    }
  return img;
}

Image CoverB() {
  Image img(320, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 320; ++x)
      SetPixel(img, x, y, Mix(Hex(0x070912), Hex(0x0b0716), y / 480.0f));
  return img;
}

Image Sandstorm() {
  Image img(640, 480);
  // Drifting veils of dust, then sparse grains blown along a slant.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      float n = Fbm((x + y * 0.6f) / 90.0f, (y - x * 0.2f) / 30.0f, 4, 1201);
      float a = std::clamp((n - 0.5f) * 0.7f, 0.0f, 0.22f);
      if (a > 0) BlendPixel(img, x, y, WithAlpha(Hex(0xe08a3a), a));
    }
  Sequence seq(1202);
  for (int i = 0; i < 1400; ++i) {
    float x = seq.Range(0, 640), y = seq.Range(0, 480), len = seq.Range(2, 7);
    Rgba c = Mix(Hex(0xffc27a), Hex(0xb8602a), seq.Unit());
    DrawLine(img, x, y, x + len, y + len * 0.35f, 1.0f, WithAlpha(c, seq.Range(0.2f, 0.45f)));
  }
  return img;
}

// The title: a sky with the blue planet's rim at the bottom and the sun's
// light at the upper left; the middle stays calm for the lettering and menu.
// The first picture is the same view in a dimmer light: the fade-in
// cross-fades the two, so the earth stands in both at the same place and size.
Image Title(bool first) {
  Image img(640, 480);
  SpaceSky(img, Hex(0x040818), Hex(0x0e1030), Hex(0x2a4a9a), first ? 0.25f : 0.4f, 1301, 320);
  Glow(img, 40, 30, 260, WithAlpha(Hex(0xffd08a), first ? 0.25f : 0.45f));
  DrawPlanet(img, PlanetKind::Earth, 320, 830, 470, 1.1f);
  return img;
}

// A ranking backdrop; the second of each pair is darker behind the table.
Image Ranking(bool congratulations, bool table) {
  Image img(640, 480);
  if (congratulations) {
    SpaceSky(img, Hex(0x1a0c20), Hex(0x2a1020), Hex(0xc86a3a), 0.35f, 1401, 240);
    DrawSun(img, 520, 90, 70, 90);
    DrawPlanet(img, PlanetKind::Earth, 130, 390, 80, 0.7f);
    // Streamers of light across the sky: a celebration.
    Sequence seq(1402);
    for (int i = 0; i < 40; ++i) {
      float x = seq.Range(0, 640), y = seq.Range(0, 480);
      Rgba c = Mix(Hex(0xffe08a), Hex(0x9affc8), seq.Unit());
      Glow(img, x, y, seq.Range(6, 14), WithAlpha(c, 0.5f));
      FillCircle(img, x, y, 1.5f, c);
    }
  } else {
    SpaceSky(img, Hex(0x040a1a), Hex(0x081a2a), Hex(0x2a6a8a), 0.45f, 1403, 300);
    DrawPlanet(img, PlanetKind::Neptune, 560, 420, 140, 0.4f);
  }
  if (table) FillRect(img, 0, 0, 640, 480, WithAlpha(Hex(0x02040a), 0.45f));
  return img;
}

// A band: bright edges, a calm body, stronger towards `centre` (x).
Image Band(int width, float centre) {
  Image img(width, 34);
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < width; ++x) {
      float across = std::fabs(x - centre) / (width * 0.6f);
      float strength = std::clamp(1.1f - across * across, 0.25f, 1.0f);
      Rgba c = Mix(Hex(0x123a6a), Hex(0x2a6aa8), 0.5f + 0.5f * std::sin(y / 33.0f * 3.14159f));
      if (y <= 1 || y >= 32) c = Hex(0x9fe4ff);
      SetPixel(img, x, y, Scale(c, strength));
    }
  return img;
}

// The story window: one panel holding the page picture and, below it, the
// text. The first line runs under the picture only ten pixels below it, so no
// border may pass between the two: the panel's outline goes round both, and
// the picture gets a thin bezel of its own.
constexpr float kPictureX0 = 160, kPictureY0 = 100, kPictureX1 = 480, kPictureY1 = 340;
// The text area: up to six lines from (75, 350), 20 pixels apart, at most 54
// glyphs of 10 pixels or 47 kana of 11; about 16 pixels of air round it.
constexpr float kTextPanelX0 = 56, kTextPanelY0 = 331, kTextPanelX1 = 634, kTextPanelY1 = 480;
constexpr float kPicturePanelX0 = 150, kPicturePanelY0 = 90, kPicturePanelX1 = 490;

// The panel's signed distance: the picture's frame, reaching down into the
// text box, joined to it with a rounded fillet at the shoulders.
float StoryPanel(float x, float y) {
  float picture =
      SdRoundBox(x, y, kPicturePanelX0, kPicturePanelY0, kPicturePanelX1, kTextPanelY0 + 20, 8);
  float text = SdRoundBox(x, y, kTextPanelX0, kTextPanelY0, kTextPanelX1, kTextPanelY1, 8);
  const float fillet = 10;
  float h = std::max(fillet - std::fabs(picture - text), 0.0f) / fillet;
  return std::min(picture, text) - h * h * fillet / 4;
}

Image StoryWindow() {
  Image img(640, 480);
  auto whole = [&](auto shape, Rgba c) {
    FillShape(img, 0, 0, 639, 479, shape, [&](float, float) { return c; });
  };
  whole([](float x, float y) { return StoryPanel(x, y); }, WithAlpha(Hex(0x080e1e), 0.9f));
  // A dark rim two pixels wide, then a lit edge just inside it.
  whole([](float x, float y) { return std::fabs(StoryPanel(x, y) + 1) - 1; }, Hex(0x2f4f80));
  whole([](float x, float y) { return std::fabs(StoryPanel(x, y) + 2.5f) - 0.5f; },
        WithAlpha(kFrameLine, 0.9f));
  // The picture's bezel, one pixel outside it.
  StrokeRoundRect(img, kPictureX0 - 0.5f, kPictureY0 - 0.5f, kPictureX1 + 0.5f, kPictureY1 + 0.5f,
                  1, 1, kGlowLine);
  // Small corner ornaments, leaves growing from the frame.
  for (auto [x, y, d] : {std::tuple{150.0f, 92.0f, 1.0f}, {490.0f, 92.0f, -1.0f}}) {
    FillEllipse(img, x + d * 8, y + 2, 7, 3, Hex(0x4fbf5a));
    FillEllipse(img, x + d * 3, y + 9, 3, 6, Hex(0x2f8f40));
  }
  return img;
}

}  // namespace

void AddScreenTasks(TaskList& tasks) {
  tasks.push_back({"play screen", [] {
                     bool ok = WriteJpeg("背景/back.jpg", Back());
                     ok = WritePng("背景/mask.png", Mask()) && ok;
                     ok = WritePng("背景/cover.png", Cover()) && ok;
                     ok = WritePng("背景/cover_b.png", CoverB()) && ok;
                     return ok;
                   }});
  tasks.push_back({"sandstorm", [] { return WritePng("背景/sandstorm.png", Sandstorm()); }});
  tasks.push_back({"title pictures", [] {
                     bool ok = WriteJpeg("背景/title2.jpg", Title(true));
                     return WriteJpeg("背景/title.jpg", Title(false)) && ok;
                   }});
  tasks.push_back({"ranking pictures", [] {
                     bool ok = WriteJpeg("背景/cong.jpg", Ranking(true, false));
                     ok = WriteJpeg("背景/cong2.jpg", Ranking(true, true)) && ok;
                     ok = WriteJpeg("背景/result.jpg", Ranking(false, false)) && ok;
                     ok = WriteJpeg("背景/result2.jpg", Ranking(false, true)) && ok;
                     return ok;
                   }});
  tasks.push_back({"bands and story frame", [] {
                     bool ok = WriteJpeg("画像/line.jpg", Band(740, 420));
                     ok = WriteJpeg("画像/line2.jpg", Band(820, 500)) && ok;
                     ok = WritePng("背景/window2.png", StoryWindow()) && ok;
                     return ok;
                   }});
}

}  // namespace assetgen
