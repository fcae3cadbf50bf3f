// The 52 block pictures, 40 x 22 each. Every stage has its own colour, the
// hits left show as pips and as a deeper shade, and the blocks that cannot be
// broken look like metal or a sealed plate.
#include <cmath>
#include <string>

#include "font_raster.h"
#include "noise.h"
#include "png_writer.h"
#include "tasks.h"
#include "text_art.h"

namespace assetgen {

namespace {

// Every picture made here is 40 by 22, the size the catalogue fixes for each block file.
constexpr int kW = 40, kH = 22;

// A bevelled, glossy tile in the colour c.
void Tile(Image& img, Rgba c, float inset = 0.5f, float radius = 4) {
  float x0 = inset, y0 = inset, x1 = kW - inset, y1 = kH - inset;
  FillShape(
      img, x0, y0, x1, y1,
      [&](float x, float y) { return SdRoundBox(x, y, x0, y0, x1, y1, radius); },
      [&](float, float y) {
        // t runs from 0 at the top edge to 1 at the bottom. With the default inset, y 11 gives t
        // 0.5, halfway between the two shades.
        float t = (y - y0) / (y1 - y0);
        return Mix(Scale(c, 1.25f), Scale(c, 0.7f), t);
      });
  // Dark rim, light top edge and a soft gloss: reads as a raised tile.
  StrokeRoundRect(img, x0 + 0.5f, y0 + 0.5f, x1 - 0.5f, y1 - 0.5f, radius - 0.5f, 1.0f,
                  WithAlpha(Scale(c, 0.35f), 0.9f));
  // The highlight stops radius short of each side so it stays inside the rounded corners.
  DrawLine(img, x0 + radius, y0 + 1.6f, x1 - radius, y0 + 1.6f, 1.0f,
           WithAlpha(Hex(0xffffff), 0.55f));
  // The gloss covers y0+2 to y0+9, and its alpha falls from 0.22 at its top to 0 seven pixels
  // lower.
  FillShape(
      img, x0 + 2, y0 + 2, x1 - 2, y0 + 9,
      [&](float x, float y) {
        return SdRoundBox(x, y, x0 + 2.5f, y0 + 2.5f, x1 - 2.5f, y0 + 8.5f, 3);
      },
      [&](float, float y) { return WithAlpha(Hex(0xffffff), 0.22f * (1 - (y - y0 - 2) / 7)); });
}

// Hits left as small bright pips, centred along the bottom half.
void Pips(Image& img, int count, Rgba c = Hex(0xffffff)) {
  float gap = 7;
  // Pips are 7 apart and centred on x 20. Three pips start at 13 and land on 13, 20 and 27; one
  // pip sits at 20; a count of 0 draws nothing.
  float start = kW / 2.0f - gap * (count - 1) / 2.0f;
  for (int i = 0; i < count; ++i) {
    float x = start + gap * i, y = 13.5f;
    // Each pip is drawn in three parts: a shadow offset down-right, the body, then a small
    // highlight offset up-left.
    FillCircle(img, x + 0.6f, y + 0.6f, 2.3f, WithAlpha(Hex(0x000000), 0.45f));
    FillCircle(img, x, y, 2.2f, c);
    FillCircle(img, x - 0.6f, y - 0.6f, 0.9f, WithAlpha(Hex(0xffffff), 0.9f));
  }
}

// More hits left, deeper colour.
Image ShadedTile(Rgba light, Rgba deep, int hits, int max_hits) {
  Image img(kW, kH);
  // Worked: 1 hit gives t 0 (light), max_hits gives 1 (deep), and 2 of 3 gives 0.5. When max_hits
  // is 1 the division is skipped and the tile takes deep.
  float t = max_hits > 1 ? (hits - 1) / float(max_hits - 1) : 1.0f;
  Tile(img, Mix(light, deep, t));
  return img;
}

Image StageBlock(Rgba light, Rgba deep, int hits, int max_hits) {
  Image img = ShadedTile(light, deep, hits, max_hits);
  Pips(img, hits);
  return img;
}

// Stripes across a tile, for the banded planets.
void Bands(Image& img, Rgba c, float y, float height, float alpha) {
  // Works per pixel. Fully transparent pixels are skipped so the stripe keeps to the tile's
  // rounded outline, and alpha is scaled by each pixel's own alpha so see-through tiles get weaker
  // stripes.
  for (int py = 0; py < kH; ++py)
    for (int px = 0; px < kW; ++px) {
      Rgba under = GetPixel(img, px, py);
      if (under.a <= 0) continue;
      // d is how far the row's centre lies outside the stripe's half-height. The sine wobble
      // shifts that edge by up to 0.6 along x, and cover fades over about one pixel. Worked: y
      // 6.5, height 1.4, row 6 gives d -0.7 and cover 1.2 plus wobble, which clamps to between 0.6
      // and 1.
      float d = std::fabs(py + 0.5f - y) - height / 2;
      float wobble = 0.6f * std::sin(px * 0.45f + y);
      float cover = std::clamp(0.5f - d + wobble, 0.0f, 1.0f);
      if (cover > 0) BlendPixel(img, px, py, WithAlpha(c, alpha * under.a), cover);
    }
}

Image RockBlock(int hits, uint32_t seed) {
  Image img(kW, kH);
  // The base colour darkens with hits: 1 hit is the light grey, 4 hits the dark one.
  Rgba base = Mix(Hex(0x9b8f84), Hex(0x5e544d), (hits - 1) / 3.0f);
  FillShape(
      img, 0, 0, kW, kH,
      [&](float x, float y) {
        // Distance is measured in an ellipse normalised to the picture around 20,11. The edge
        // radius wanders with the angle through ValueNoise, so the outline is lumpy rather than
        // oval.
        float ang = std::atan2((y - 11) / 10.5f, (x - 20) / 19.5f);
        float r = std::hypot((x - 20) / 19.5f, (y - 11) / 10.5f);
        float edge = 0.86f + 0.12f * ValueNoise(ang * 2.2f + 4, 1, seed);
        return (r - edge) * 10;
      },
      [&](float x, float y) {
        float n = Fbm(x / 6, y / 6, 3, seed + 7);
        Rgba c = Scale(base, 0.75f + 0.5f * n);
        return Mix(c, Scale(c, 0.55f), (y - 2) / 22);
      });
  // The same seed drives the outline, the texture and the three craters, so each debris picture
  // keeps its own look. Craters fall at x 9 to 31 and y 6 to 15, with radius 1.5 to 3.
  Sequence seq(seed);
  for (int i = 0; i < 3; ++i) {
    float cx = seq.Range(9, 31), cy = seq.Range(6, 15), r = seq.Range(1.5f, 3);
    FillCircle(img, cx, cy, r, WithAlpha(Scale(base, 0.5f), 0.8f));
    FillCircle(img, cx - 0.6f, cy - 0.6f, r * 0.6f, WithAlpha(Scale(base, 0.8f), 0.6f));
  }
  Pips(img, hits, Hex(0xffe6b0));
  return img;
}

// Centres one character on cx by measuring it first. The mask dilated by 1.2 is painted in the
// outline colour, then the plain mask over it, leaving a rim around the glyph.
void Digit(Image& img, Font& font, char ch, float cx, Rgba fill, Rgba outline) {
  Mask mask(kW, kH);
  std::vector<uint32_t> codes{static_cast<uint32_t>(ch)};
  float w = MeasureText(font, codes);
  PlaceText(mask, font, codes, cx - w / 2, 16);
  PaintMask(img, Dilate(mask, 1.2f), 0, 0, [&](int, int) { return outline; });
  PaintMask(img, mask, 0, 0, [&](int, int) { return fill; });
}

// The moons of "moons1": a small moon beside its number, lit or switched off.
Image MoonBlock(Font& font, int number, bool lit) {
  Image img(kW, kH);
  if (lit) {
    Tile(img, Hex(0x2a6f9a));
    Glow(img, 12, 11, 11, WithAlpha(Hex(0xfff2b0), 0.7f));
    FillCircle(img, 12, 11, 6.5f, Hex(0xfff1c4));
    FillCircle(img, 10, 9, 1.6f, Hex(0xe2d39c));
    FillCircle(img, 14, 13, 1.2f, Hex(0xe2d39c));
    // '0' + number yields a digit only for 0 to 9; the moons use 1 to 3.
    Digit(img, font, static_cast<char>('0' + number), 28, Hex(0xfff6cc), Hex(0x10263a));
  } else {
    Tile(img, Hex(0x2f343d));
    FillCircle(img, 12, 11, 6.5f, Hex(0x5d626b));
    FillCircle(img, 10, 9, 1.6f, Hex(0x4a4e56));
    Digit(img, font, static_cast<char>('0' + number), 28, Hex(0x8d929c), Hex(0x15181d));
  }
  return img;
}

// Metal plate with rivets: the common unbreakable block.
Image SteelBlock() {
  Image img(kW, kH);
  Tile(img, Hex(0x8c96a3), 0.5f, 2);
  // Faint diagonals run every 7 pixels, each rising 14 across the height. Starting at i -3 lets
  // the first lines enter from the left edge, so the whole plate is streaked.
  for (int i = -3; i < 8; ++i)
    DrawLine(img, i * 7.0f, 22, i * 7.0f + 14, 0, 1.2f, WithAlpha(Hex(0xffffff), 0.10f));
  // Four rivets, one inset at each corner.
  for (float x : {4.5f, 35.5f})
    for (float y : {4.5f, 17.5f}) {
      FillCircle(img, x, y, 1.9f, Hex(0x4a525c));
      FillCircle(img, x - 0.4f, y - 0.4f, 1.0f, Hex(0xe6ebf0));
    }
  StrokeRoundRect(img, 1, 1, 39, 21, 2, 1.0f, WithAlpha(Hex(0x2b3138), 1));
  return img;
}

// The sun's flipped block: charred, sealed with a glowing cross.
Image SunSealedBlock() {
  Image img(kW, kH);
  Tile(img, Hex(0x3a1410), 0.5f, 3);
  // Each stroke of the cross is drawn wide in orange, then thin and pale on top.
  DrawLine(img, 13, 5, 27, 17, 2.6f, WithAlpha(Hex(0xff5a1e), 0.9f));
  DrawLine(img, 27, 5, 13, 17, 2.6f, WithAlpha(Hex(0xff5a1e), 0.9f));
  DrawLine(img, 13, 5, 27, 17, 1.0f, Hex(0xffd08a));
  DrawLine(img, 27, 5, 13, 17, 1.0f, Hex(0xffd08a));
  StrokeRoundRect(img, 1.5f, 1.5f, 38.5f, 20.5f, 3, 1.2f, WithAlpha(Hex(0xff3b10), 0.85f));
  return img;
}

Image SunBlock(int hits) {
  Image img(kW, kH);
  // The colour moves from yellow at 1 hit to red at 4.
  Rgba c = Mix(Hex(0xffd95a), Hex(0xe0481a), (hits - 1) / 3.0f);
  Tile(img, c);
  Glow(img, 20, 11, 16, WithAlpha(Hex(0xfff6c0), 0.35f));
  Pips(img, hits, Hex(0xfffbe8));
  return img;
}

// The one active target of "moons3": bright, with a star, impossible to miss.
Image TargetBlock() {
  Image img(kW, kH);
  Tile(img, Hex(0xe0409a));
  Glow(img, 20, 11, 18, WithAlpha(Hex(0xffffff), 0.5f));
  FillShape(
      img, 10, 1, 30, 21,
      [&](float x, float y) {
        // The star's radius is 4.2 between points and 7.6 at the tips. |cos(2.5a)| peaks five
        // times per turn, so there are five points, one of them along +x.
        float dx = x - 20, dy = y - 11;
        float a = std::atan2(dy, dx);
        float r = std::hypot(dx, dy);
        float star = 4.2f + 3.4f * std::pow(std::fabs(std::cos(a * 2.5f)), 3.0f);
        return r - star;
      },
      [&](float, float) { return Hex(0xfffbd0); });
  StrokeRoundRect(img, 1, 1, 39, 21, 3.5f, 1.2f, Hex(0xffffff));
  return img;
}

// The hidden cells of "moons3": a dim, sealed panel.
Image HiddenBlock() {
  Image img(kW, kH);
  Tile(img, Hex(0x3b3552), 0.5f, 2);
  for (int i = 0; i < 5; ++i)
    DrawLine(img, 6 + i * 7.0f, 5, 6 + i * 7.0f, 17, 1, WithAlpha(Hex(0x15121f), 0.6f));
  StrokeRoundRect(img, 1, 1, 39, 21, 2, 1, Hex(0x6d6390));
  return img;
}

Image BonusBlock() {
  Image img(kW, kH);
  FillShape(
      img, 0, 0, kW, kH,
      [&](float x, float y) { return SdRoundBox(x, y, 0.5f, 0.5f, 39.5f, 21.5f, 4); },
      [&](float x, float) {
        float h = x / 40.0f;
        return Mix(Mix(Hex(0xff5fa2), Hex(0xffd24a), h * 2), Hex(0x5fd8ff), h * 2 - 1);
      });
  FillRoundRect(img, 3, 3, 37, 19, 3, Hex(0xfff2a8));
  FillRoundRect(img, 4, 4, 36, 18, 2.5f, Mix(Hex(0xffc83a), Hex(0xff9a1a), 0.4f));
  FillShape(
      img, 10, 1, 30, 21,
      [&](float x, float y) {
        float dx = x - 20, dy = y - 11;
        // Adding a quarter turn makes one tip point straight up, since y grows downward; the
        // radius runs from 3 to 6.6.
        float a = std::atan2(dy, dx) + 1.5708f;
        return std::hypot(dx, dy) - (3.0f + 3.6f * std::pow(std::fabs(std::cos(a * 2.5f)), 2.0f));
      },
      [&](float, float) { return Hex(0xffffff); });
  // Three small plus-shaped sparkles, each 5 pixels across.
  for (auto [x, y] : {std::pair{8.0f, 7.0f}, {32.0f, 15.0f}, {33.0f, 6.0f}}) {
    DrawLine(img, x - 2.5f, y, x + 2.5f, y, 0.8f, Hex(0xffffff));
    DrawLine(img, x, y - 2.5f, x, y + 2.5f, 0.8f, Hex(0xffffff));
  }
  return img;
}

// A picture and the file name it is written under, without folder or extension.
struct Named {
  const char* name;
  Image image;
};

bool WriteAll(const std::vector<Named>& blocks) {
  bool ok = true;
  for (const auto& b : blocks)
    ok = WritePng(std::string("画像/blocks/") + b.name + ".png", b.image) && ok;
  return ok;
}

// Builds 34 pictures, the stage blocks of each planet plus the debris and sun sets, and writes
// them all together at the end.
bool PlanetBlocks() {
  std::vector<Named> out;
  // Plain set (pluto and fallbacks): icy lavender.
  for (int h = 1; h <= 3; ++h)
    out.push_back({h == 1   ? "block1"
                   : h == 2 ? "block2"
                            : "block3",
                   StageBlock(Hex(0xcdbfe6), Hex(0x7a5cb8), h, 3)});
  // Two-hit sets pass max_hits 2, so their second block takes the full deep shade.
  out.push_back({"02Nep_1", StageBlock(Hex(0x6fa8ff), Hex(0x2a55d0), 1, 2)});
  out.push_back({"02Nep_2", StageBlock(Hex(0x6fa8ff), Hex(0x2a55d0), 2, 2)});
  const char* ura[] = {"03Ura_1", "03Ura_2", "03Ura_3"};
  for (int h = 1; h <= 3; ++h)
    out.push_back({ura[h - 1], StageBlock(Hex(0x9ff0ea), Hex(0x1f9aa5), h, 3)});
  const char* sat[] = {"04Sat_1", "04Sat_2", "04Sat_3"};
  for (int h = 1; h <= 3; ++h) {
    Image img = ShadedTile(Hex(0xf2dca0), Hex(0xb8893a), h, 3);
    Bands(img, Hex(0x7a5a26), 6.5f, 1.4f, 0.35f);
    Pips(img, h);
    out.push_back({sat[h - 1], img});
  }
  const char* jup[] = {"05Jup_1", "05Jup_2", "05Jup_3"};
  for (int h = 1; h <= 3; ++h) {
    Image img = ShadedTile(Hex(0xf3c49a), Hex(0xc0642e), h, 3);
    Bands(img, Hex(0x8a3f1c), 5.5f, 2.0f, 0.35f);
    Bands(img, Hex(0xfff0dc), 9.0f, 1.2f, 0.35f);
    Pips(img, h);
    out.push_back({jup[h - 1], img});
  }
  const char* debris[] = {"debris1", "debris2", "debris3", "debris4"};
  // Seeds 41 to 44, one per debris picture.
  for (int h = 1; h <= 4; ++h) out.push_back({debris[h - 1], RockBlock(h, 40 + h)});
  out.push_back({"07Mar_1", StageBlock(Hex(0xf08a64), Hex(0xa8301c), 1, 2)});
  out.push_back({"07Mar_2", StageBlock(Hex(0xf08a64), Hex(0xa8301c), 2, 2)});
  const char* earth[] = {"08Ear_w1", "08Ear_w2", "08Ear_w3"};
  for (int h = 1; h <= 3; ++h) {
    Image img(kW, kH);
    // The sea deepens with hits: (h - 1) / 2 is 0, 0.5 and 1.
    Tile(img, Mix(Hex(0x6cc2ff), Hex(0x1f62c8), (h - 1) / 2.0f));
    // A patch of land per block, so the earth's wall looks like a map.
    FillShape(
        img, 2, 2, 38, 20,
        [&](float x, float y) { return (0.52f - Fbm(x / 9 + h * 3, y / 9, 3, 88)) * 14; },
        [&](float, float) {
          // Land is filled where Fbm exceeds 0.52. Shifting x by h * 3 gives each block a
          // different patch, and the green deepens with hits like the sea.
          return WithAlpha(Mix(Hex(0x7ad36a), Hex(0x2f8a3a), (h - 1) / 2.0f), 0.85f);
        });
    Pips(img, h);
    out.push_back({earth[h - 1], img});
  }
  const char* venus[] = {"09Ven_1", "09Ven_2", "09Ven_3"};
  for (int h = 1; h <= 3; ++h) {
    Image img = ShadedTile(Hex(0xfff0b8), Hex(0xd6a43e), h, 3);
    Bands(img, Hex(0xffffff), 7, 2.5f, 0.25f);
    // Dark pips, because this tile is pale.
    Pips(img, h, Hex(0x7a5210));
    out.push_back({venus[h - 1], img});
  }
  const char* mercury[] = {"10Mer_1", "10Mer_2", "10Mer_3"};
  for (int h = 1; h <= 3; ++h)
    out.push_back({mercury[h - 1], StageBlock(Hex(0xd2d0cc), Hex(0x6c6a70), h, 3)});
  const char* sun[] = {"11Sun_1", "11Sun_2", "11Sun_3", "11Sun_4"};
  for (int h = 1; h <= 4; ++h) out.push_back({sun[h - 1], SunBlock(h)});
  // The sealed block has no hits, so it gets no pips.
  out.push_back({"11Sun_99", SunSealedBlock()});
  return WriteAll(out);
}

bool BonusStageBlocks() {
  // If the font does not open, nothing here is written and the task fails.
  FontPtr font = OpenFont(kSystemFontPath, 15);
  if (!font) return false;
  std::vector<Named> out;
  const char* off[] = {"01Ura_B1_off", "01Ura_B2_off", "01Ura_B3_off"};
  const char* lit[] = {"01Ura_B1", "01Ura_B2", "01Ura_B3"};
  // Unlit moons are added first, then lit ones, in the catalogue's order.
  for (int n = 1; n <= 3; ++n) out.push_back({off[n - 1], MoonBlock(*font, n, false)});
  for (int n = 1; n <= 3; ++n) out.push_back({lit[n - 1], MoonBlock(*font, n, true)});
  const char* nep[] = {"02Nep_B1", "02Nep_B2", "02Nep_B3"};
  for (int h = 1; h <= 3; ++h)
    out.push_back({nep[h - 1], StageBlock(Hex(0xf2c6dc), Hex(0xa4507e), h, 3)});
  out.push_back({"03Ura_B1", TargetBlock()});
  out.push_back({"03Ura_B2", HiddenBlock()});
  {
    // The ball passes through saturn's moon blocks: a glassy, see-through tile.
    Image img(kW, kH);
    // An alpha of 0.55 in the colour makes the whole tile partly see-through.
    Tile(img, WithAlpha(Hex(0xbfe6ff), 0.55f));
    DrawLine(img, 6, 15, 34, 7, 1.4f, WithAlpha(Hex(0xffffff), 0.7f));
    FillCircle(img, 20, 11, 4, WithAlpha(Hex(0xffffff), 0.75f));
    out.push_back({"04Sat_B1", img});
  }
  {
    Image img(kW, kH);
    Tile(img, Hex(0xf0d23c));
    for (auto [x, y, r] : {std::tuple{9.0f, 8.0f, 2.4f},
                           {27.0f, 6.0f, 1.8f},
                           {31.0f, 15.0f, 2.6f},
                           {15.0f, 15.0f, 1.5f}})
      FillCircle(img, x, y, r, WithAlpha(Hex(0xc8501e), 0.85f));
    Pips(img, 3);
    out.push_back({"05Jup_B1", img});
  }
  {
    // The optional small blocks of jupiter's moons: a smaller pebble in the cell.
    Image img(kW, kH);
    // There is no full tile here. The darker rounded rect shows as a one-pixel rim around the
    // smaller gradient shape, leaving a clear margin in the cell.
    FillRoundRect(img, 7, 4, 33, 18, 6, Hex(0x5a2a12));
    FillShape(
        img, 7, 4, 33, 18, [&](float x, float y) { return SdRoundBox(x, y, 8, 5, 32, 17, 5.5f); },
        [&](float, float y) { return Mix(Hex(0xffb86a), Hex(0xc86a2a), (y - 5) / 12); });
    FillCircle(img, 20, 11, 2.2f, Hex(0xffffff));
    out.push_back({"05Jup_B2", img});
  }
  {
    // The target of mars's moons: a lumpy moon with a ring around it, three pips.
    Image img(kW, kH);
    Tile(img, Hex(0x7c3a2a));
    FillEllipse(img, 20, 10, 12, 7, Hex(0xa8917a));
    FillCircle(img, 15, 9, 2, Hex(0x7d6a58));
    FillCircle(img, 24, 8, 1.4f, Hex(0x7d6a58));
    StrokeRoundRect(img, 2, 2, 38, 20, 3, 1.2f, Hex(0xffc46a));
    Pips(img, 3);
    out.push_back({"07Mar_B1", img});
  }
  // light and deep are equal and max_hits is 1, giving one flat colour with one pip.
  out.push_back({"07Mar_B2", StageBlock(Hex(0xc4a27c), Hex(0xc4a27c), 1, 1)});
  out.push_back({"bonus1", BonusBlock()});
  out.push_back({"block-1", SteelBlock()});
  return WriteAll(out);
}

}  // namespace

// Registers the two generators; each returns false when a picture or the font fails.
void AddBlockTasks(TaskList& tasks) {
  tasks.push_back({"planet blocks", PlanetBlocks});
  tasks.push_back({"bonus-stage blocks", BonusStageBlocks});
}

}  // namespace assetgen
