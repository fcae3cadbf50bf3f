// The software renderer: blending, transparency, rotated and pivoted draws,
// clipping, invalid handles, the draw journal, the presented frame and the window.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <numbers>
#include <utility>

#include "kit/pixel_blend.h"
#include "kit_test_util.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlack = 0xFF000000;

uint32_t Pixel(int x, int y) {
  return ProbeBackBuffer()[y * kScreenWidth + x];
}

int LoadArgb(const std::string& name, int width, int height, const std::vector<uint32_t>& argb) {
  WriteArgbPng(name, width, height, argb);
  return LoadImageFile(name.c_str());
}

// A 4 x 2 picture: red at (0, 0), green elsewhere.
int LoadMarker() {
  std::vector<uint32_t> argb(8, kGreen);
  argb[0] = kRed;
  return LoadArgb("marker.png", 4, 2, argb);
}

int CountNotBlack() {
  int count = 0;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) count += ProbeBackBuffer()[i] != kBlack;
  return count;
}

struct BlendCase {
  const char* name;
  uint32_t texel;
  int use_alpha;
  int mode, param;
  uint32_t expected;  // over a blue background
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BlendCase& c, std::ostream* os) {
  *os << c.name;
}

class KitBlendTest : public KitTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(KitBlendTest, MixesTexelBlendAndBackground) {
  const BlendCase& c = GetParam();
  const int background = LoadArgb("blue.png", 1, 1, {0xFF0000FF});
  const int texel = LoadArgb("texel.png", 1, 1, {c.texel});
  ClearScreen();
  SetBlendMode(kBlendNone, 0);
  DrawImageAt(10, 10, background, 0);
  ASSERT_EQ(SetBlendMode(c.mode, c.param), 0);
  EXPECT_EQ(DrawImageAt(10, 10, texel, c.use_alpha), 0);
  EXPECT_EQ(Pixel(10, 10), c.expected);
  EXPECT_EQ(Pixel(11, 10), kBlack);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KitBlendTest,
    ::testing::Values(
        BlendCase{"own_alpha_honoured", 0x80FF0000, 1, kBlendNone, 0, 0xFF80007F},
        BlendCase{"own_alpha_ignored", 0x80FF0000, 0, kBlendNone, 0, 0xFFFF0000},
        BlendCase{"blend_alpha_on_opaque", 0xFFFF0000, 0, kBlendAlpha, 128, 0xFF80007F},
        BlendCase{"blend_alpha_times_own_alpha", 0x80FF0000, 1, kBlendAlpha, 128, 0xFF4000BF},
        BlendCase{"blend_alpha_own_alpha_ignored", 0x80FF0000, 0, kBlendAlpha, 128, 0xFF80007F},
        BlendCase{"transparent_texel_draws_nothing", 0x00FF0000, 1, kBlendNone, 0, 0xFF0000FF},
        BlendCase{"transparent_texel_drawn_opaque", 0x00FF0000, 0, kBlendNone, 0, 0xFFFF0000},
        BlendCase{"blend_alpha_zero_draws_nothing", 0xFFFF0000, 0, kBlendAlpha, 0, 0xFF0000FF},
        BlendCase{"blend_alpha_full", 0xFFFF0000, 0, kBlendAlpha, 255, 0xFFFF0000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, BlendModeStaysUntilChanged) {
  const int red = LoadArgb("red.png", 1, 1, {kRed});
  ClearScreen();
  SetBlendMode(kBlendAlpha, 51);
  DrawImageAt(0, 0, red, 0);
  DrawImageAt(1, 0, red, 1);
  EXPECT_EQ(Pixel(0, 0), 0xFF330000u);
  EXPECT_EQ(Pixel(1, 0), 0xFF330000u);
  SetBlendMode(kBlendNone, 0);
  DrawImageAt(2, 0, red, 0);
  EXPECT_EQ(Pixel(2, 0), kRed);
}

struct PlacedCase {
  const char* name;
  int op;  // 0 rotated, 1 about pivot
  int x, y, pivot_x, pivot_y;
  double scale, angle;
  int red_left, red_top, red_size;  // where the red texel lands, as a square
  int covered;                      // pixels the whole picture covers
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PlacedCase& c, std::ostream* os) {
  *os << c.name;
}

class KitPlacedTest : public KitTest, public ::testing::WithParamInterface<PlacedCase> {};

TEST_P(KitPlacedTest, LandsWhereExpected) {
  const PlacedCase& c = GetParam();
  const int marker = LoadMarker();
  ClearScreen();
  const int result =
      c.op == 0 ? DrawImageRotated(c.x, c.y, c.scale, c.angle, marker, 1)
                : DrawImageAboutPivot(c.x, c.y, c.pivot_x, c.pivot_y, c.scale, c.angle, marker, 1);
  ASSERT_EQ(result, 0);
  int red = 0;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) red += ProbeBackBuffer()[i] == kRed;
  EXPECT_EQ(red, c.red_size * c.red_size);
  for (int y = 0; y < c.red_size; ++y) {
    for (int x = 0; x < c.red_size; ++x) {
      EXPECT_EQ(Pixel(c.red_left + x, c.red_top + y), kRed) << x << "," << y;
    }
  }
  EXPECT_EQ(CountNotBlack(), c.covered);
}

constexpr double kQuarter = std::numbers::pi / 2;

INSTANTIATE_TEST_SUITE_P(
    Cases, KitPlacedTest,
    ::testing::Values(
        // The centre (2, 1) of the 4 x 2 picture lands on (100, 100).
        PlacedCase{"rotated_unit", 0, 100, 100, 0, 0, 1.0, 0.0, 98, 99, 1, 8},
        PlacedCase{"rotated_double", 0, 100, 100, 0, 0, 2.0, 0.0, 96, 98, 2, 32},
        // A quarter turn clockwise: the top-left texel goes to the top right.
        PlacedCase{"rotated_quarter", 0, 100, 100, 0, 0, 1.0, kQuarter, 100, 98, 1, 8},
        PlacedCase{"rotated_half", 0, 100, 100, 0, 0, 1.0, 2 * kQuarter, 101, 100, 1, 8},
        // Texel (3, 1) on (200, 200).
        PlacedCase{"pivot_unit", 1, 200, 200, 3, 1, 1.0, 0.0, 197, 199, 1, 8},
        PlacedCase{"pivot_triple", 1, 200, 200, 3, 1, 3.0, 0.0, 191, 197, 3, 72},
        PlacedCase{"pivot_half_turn", 1, 200, 200, 0, 0, 1.0, 2 * kQuarter, 199, 199, 1, 8},
        // Half the picture off the left edge.
        PlacedCase{"pivot_clipped", 1, 0, 10, 2, 0, 1.0, 0.0, 0, 0, 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, DrawsClipAtEveryEdge) {
  const int marker = LoadMarker();
  struct Edge {
    int x, y;
    int covered;
  };
  for (const Edge& edge : {Edge{-2, -1, 2}, Edge{638, 479, 2}, Edge{-3, 478, 2}, Edge{639, -1, 1},
                           Edge{-4, 0, 0}, Edge{640, 0, 0}, Edge{0, 480, 0}}) {
    SCOPED_TRACE(::testing::Message() << edge.x << "," << edge.y);
    ClearScreen();
    EXPECT_EQ(DrawImageAt(edge.x, edge.y, marker, 1), 0);
    EXPECT_EQ(CountNotBlack(), edge.covered);
  }
  ClearScreen();
  DrawImageAt(638, 479, marker, 1);
  EXPECT_EQ(Pixel(638, 479), kRed);  // nothing wrapped to the next row or off the end
  ClearScreen();
  DrawImageAt(-2, -1, marker, 1);
  EXPECT_EQ(Pixel(0, 0), kGreen);
}

TEST_F(KitTest, AbsurdScalesAndPositionsStayInTheBuffer) {
  const int marker = LoadMarker();
  ClearScreen();
  EXPECT_EQ(DrawImageRotated(320, 240, 1e9, 0.3, marker, 1), 0);
  EXPECT_EQ(CountNotBlack(), kScreenWidth * kScreenHeight);
  for (double scale : {1e300, -1e300, 1e-300, 0.0, double{NAN}, double{INFINITY}}) {
    for (int x : {INT_MIN, -100000, 320, 100000, INT_MAX}) {
      EXPECT_EQ(DrawImageRotated(x, x, scale, 1.0, marker, 1), 0);
      EXPECT_EQ(DrawImageAboutPivot(x, -x - 1, INT_MAX, INT_MIN, scale, double{NAN}, marker, 0), 0);
      EXPECT_EQ(DrawImageAt(x, -x - 1, marker, 1), 0);
    }
  }
  ClearScreen();
  DrawImageRotated(320, 240, 0.0, 0.0, marker, 1);
  DrawImageAt(INT_MAX, INT_MAX, marker, 1);
  EXPECT_EQ(CountNotBlack(), 0);
}

// The back buffer after `paint`, painted the plain way and then the fast way.
struct BothWays {
  std::vector<uint32_t> plain, fast;
};

template <typename Paint>
BothWays PaintBothWays(Paint paint) {
  BothWays result;
  for (bool reference : {true, false}) {
    ProbeSetReferencePainting(reference);
    paint();
    std::vector<uint32_t>& out = reference ? result.plain : result.fast;
    out.assign(ProbeBackBuffer(), ProbeBackBuffer() + kScreenWidth * kScreenHeight);
  }
  ProbeSetReferencePainting(false);
  return result;
}

// The first pixel where the two paintings differ, or -1.
int FirstDifference(const BothWays& both) {
  const auto at = std::mismatch(both.plain.begin(), both.plain.end(), both.fast.begin());
  return at.first == both.plain.end() ? -1 : static_cast<int>(at.first - both.plain.begin());
}

// Each channel runs through every value along one axis, each its own way, so a
// carry from one channel into the next shows.
uint32_t Spread(uint32_t alpha, uint32_t value) {
  return alpha << 24 | value << 16 | (255 - value) << 8 | (value ^ 0x5A);
}

// The three sweeps that between them give the blend every value it can see. Step
// k of a sweep and texel row a: texel values 0..255, over background values
// shifted by a (and by k when the backdrop moves), at opacity k (255 when the
// backdrop moves). The texels' own alpha is a along the first half of the row,
// which gives the painter its runs of clear and solid texels in rows 0 and 255,
// and steps with the value along the second half, so that no two texels of a
// group of four share a weight there. Either way each value has every own alpha
// in one row or another. So every source value meets every background value at
// every own alpha and at every opacity, and every own alpha meets every opacity.
struct BlendSweep {
  const char* name;
  int use_alpha;
  bool shift_backdrop;
};
constexpr BlendSweep kBlendSweeps[] = {{"own alpha over every background", 1, true},
                                       {"opacity over every background", 0, false},
                                       {"own alpha times opacity", 1, false}};

uint32_t SweepOpacity(const BlendSweep& sweep, int k) {
  return sweep.shift_backdrop ? 255 : static_cast<uint32_t>(k);
}

// Texel row a of every sweep step, and the background under it.
uint32_t SweepTexel(uint32_t a, uint32_t value) {
  return Spread(value < 128 ? a : (a + value) & 0xFF, value);
}
uint32_t SweepBackground(const BlendSweep& sweep, int k, uint32_t a, uint32_t value) {
  return Spread(255, (value + a + (sweep.shift_backdrop ? k : 0)) & 0xFF);
}

// A row of 256 texels cut into pieces of every length the row painter's steps
// of four can end on.
constexpr std::pair<int, int> kRowPieces[] = {{0, 3}, {3, 1}, {4, 250}, {254, 2}};

// The fast forms round exactly as the plain blend, a row or a texel at a time.
TEST(PixelBlend, FastFormsMatchThePlainBlendForEveryValue) {
  std::vector<uint32_t> texels(256), plain(256), by_row(256), by_texel(256);
  for (const BlendSweep& sweep : kBlendSweeps) {
    for (int k = 0; k < 256; ++k) {
      const uint32_t opacity = SweepOpacity(sweep, k);
      for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t v = 0; v < 256; ++v) {
          texels[v] = SweepTexel(a, v);
          plain[v] = SweepBackground(sweep, k, a, v);
        }
        by_row = by_texel = plain;
        PaintRowPlain(plain.data(), texels.data(), 256, sweep.use_alpha, opacity);
        // In pieces, so that rows shorter than a step of the wide path and rows
        // that end part-way through one are painted too.
        for (const auto& [start, count] : kRowPieces)
          PaintRow(&by_row[start], &texels[start], count, sweep.use_alpha, opacity);
        for (int v = 0; v < 256; ++v) PaintTexel(by_texel[v], texels[v], sweep.use_alpha, opacity);
        const auto row_at = std::mismatch(plain.begin(), plain.end(), by_row.begin()).first;
        const auto texel_at = std::mismatch(plain.begin(), plain.end(), by_texel.begin()).first;
        ASSERT_EQ(row_at, plain.end()) << sweep.name << ", step " << k << ", row " << a
                                       << ", value " << row_at - plain.begin() << " by row";
        ASSERT_EQ(texel_at, plain.end()) << sweep.name << ", step " << k << ", row " << a
                                         << ", value " << texel_at - plain.begin() << " by texel";
      }
    }
  }
}

// The painter blends with the forms checked above: a few steps of each sweep,
// painted for real both ways, give what the plain blend gives.
TEST_F(KitTest, PaintingBlendsAsThePlainBlend) {
  // Texel (x, y): value x, own alpha as in row y of a sweep. Background (x, y):
  // value (x + y) mod 256, drawn k to the left for a step k that moves it.
  std::vector<uint32_t> texels(256 * 256), backdrop(512 * 256);
  for (uint32_t y = 0; y < 256; ++y) {
    for (uint32_t x = 0; x < 256; ++x) texels[y * 256 + x] = SweepTexel(y, x);
    for (uint32_t x = 0; x < 512; ++x) backdrop[y * 512 + x] = Spread(255, (x + y) & 0xFF);
  }
  const int texel = LoadArgb("texels.png", 256, 256, texels);
  const int back = LoadArgb("backdrop.png", 512, 256, backdrop);
  std::vector<uint32_t> expected(256);
  for (const BlendSweep& sweep : kBlendSweeps) {
    for (int k : {1, 77, 128, 254, 255}) {
      const BothWays both = PaintBothWays([&] {
        ClearScreen();
        SetBlendMode(kBlendNone, 0);
        DrawImageAt(sweep.shift_backdrop ? -k : 0, 0, back, 0);
        SetBlendMode(sweep.shift_backdrop ? kBlendNone : kBlendAlpha, k);
        DrawImageAt(0, 0, texel, sweep.use_alpha);
      });
      for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t v = 0; v < 256; ++v) expected[v] = SweepBackground(sweep, k, a, v);
        PaintRowPlain(expected.data(), &texels[a * 256], 256, sweep.use_alpha,
                      SweepOpacity(sweep, k));
        for (const std::vector<uint32_t>* painted : {&both.plain, &both.fast}) {
          const uint32_t* row = painted->data() + a * kScreenWidth;
          const auto at = std::mismatch(expected.begin(), expected.end(), row).first;
          ASSERT_EQ(at, expected.end())
              << sweep.name << ", step " << k << ": pixel " << at - expected.begin() << "," << a
              << (painted == &both.plain ? " painted plain" : " painted fast");
        }
      }
    }
  }
}

struct TurnedCase {
  const char* name;
  int x, y, pivot_x, pivot_y;
  double scale, angle;
  int use_alpha, opacity;
};

// Turned and scaled draws visit only the columns the picture covers; they must
// paint exactly the pixels a visit of every column paints, also at the edges.
TEST_F(KitTest, TurnedDrawsMatchThePlainPainting) {
  // 37 x 23, every texel different, its alpha 0, 255 or in between.
  std::vector<uint32_t> argb(37 * 23);
  for (size_t i = 0; i < argb.size(); ++i) {
    const uint32_t alpha = i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : static_cast<uint32_t>(i * 37) & 0xFF;
    argb[i] = Spread(alpha, static_cast<uint32_t>(i * 11) & 0xFF);
  }
  const int picture = LoadArgb("turned.png", 37, 23, argb);
  const int back = LoadArgb("back.png", 1, 1, {0xFF204060});
  const TurnedCase cases[] = {
      {"unit", 320, 240, 18, 11, 1.0, 0.0, 1, 255},
      {"grown", 300, 200, 230, 396, 7.5, 0.0, 1, 255},
      {"shrunk_faded", 300, 200, 5, 5, 0.37, 0.0, 1, 60},
      {"slight_turn", 320, 240, 18, 11, 4.0, 0.013, 1, 255},
      {"turned", 100, 400, 0, 0, 9.25, 2.2, 0, 255},
      {"turned_faded", 320, 240, 18, 11, 11.0, -0.7, 0, 128},
      {"quarter", 320, 240, 18, 11, 6.0, std::numbers::pi / 2, 1, 200},
      {"almost_quarter", 320, 240, 18, 11, 6.0, std::numbers::pi / 2 + 3e-12, 1, 255},
      {"mirrored", 320, 240, 18, 11, -5.0, 0.4, 1, 255},
      {"off_the_left", -50, 240, 0, 0, 20.0, 1.0, 1, 255},
      {"off_the_bottom_right", 700, 600, 37, 23, 30.0, 0.1, 1, 255},
      {"far_pivot", 320, 240, 100000, -70000, 0.004, 0.3, 1, 255},
      {"whole_screen", 320, 240, 18, 11, 1e9, 0.3, 1, 255},
      {"tiny", 320, 240, 18, 11, 1e-300, 0.3, 1, 255},
  };
  for (const TurnedCase& c : cases) {
    const BothWays both = PaintBothWays([&] {
      ClearScreen();
      SetBlendMode(kBlendNone, 0);
      DrawImageRotated(320, 240, 700.0, 0.0, back, 0);
      SetBlendMode(kBlendAlpha, c.opacity);
      DrawImageAboutPivot(c.x, c.y, c.pivot_x, c.pivot_y, c.scale, c.angle, picture, c.use_alpha);
      DrawImageRotated(c.x + 40, c.y - 30, c.scale, -c.angle, picture, c.use_alpha);
    });
    const int at = FirstDifference(both);
    EXPECT_EQ(at, -1) << c.name << ": pixel " << at % kScreenWidth << "," << at / kScreenWidth;
  }
}

struct UnturnedCase {
  const char* name;
  bool odd;  // the 37 x 23 picture, else a 38 x 24 one
  int op;    // 0 rotated (about the centre), 1 about pivot
  int x, y, pivot_x, pivot_y;
  double scale, angle;
  int use_alpha, opacity;
};

// Drawn at scale 1 without a turn, a picture is copied texel to pixel rather
// than sampled; the copy must paint exactly the pixels the sampling paints,
// centres of odd-sized pictures, pivots off the picture and clipped edges
// included, and draws that only nearly are such a copy must still be sampled.
TEST_F(KitTest, UnturnedDrawsMatchTheSampledPainting) {
  std::vector<uint32_t> odd(37 * 23), even(38 * 24);
  for (size_t i = 0; i < even.size(); ++i) {
    const uint32_t alpha = i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : static_cast<uint32_t>(i * 37) & 0xFF;
    even[i] = Spread(alpha, static_cast<uint32_t>(i * 11) & 0xFF);
    if (i < odd.size()) odd[i] = Spread(alpha, static_cast<uint32_t>(i * 13) & 0xFF);
  }
  const int odd_picture = LoadArgb("odd.png", 37, 23, odd);
  const int even_picture = LoadArgb("even.png", 38, 24, even);
  const int back = LoadArgb("back.png", 1, 1, {0xFF204060});
  const UnturnedCase cases[] = {
      {"pivot_inside", true, 1, 303, 204, 18, 11, 1.0, 0.0, 1, 255},
      {"pivot_beyond_the_picture", true, 1, 303, 204, 230, 396, 1.0, 0.0, 1, 255},
      {"pivot_before_the_picture", false, 1, 100, 90, -20, -7, 1.0, 0.0, 0, 255},
      {"faded", false, 1, 320, 240, 5, 6, 1.0, 0.0, 1, 90},
      {"faded_own_alpha_ignored", true, 1, 320, 240, 5, 6, 1.0, 0.0, 0, 90},
      {"clipped_top_left", true, 1, 5, 3, 30, 20, 1.0, 0.0, 1, 255},
      {"clipped_bottom_right", false, 1, 630, 475, 2, 3, 1.0, 0.0, 1, 255},
      {"one_row_and_column_showing", true, 1, 0, 0, 36, 22, 1.0, 0.0, 1, 255},
      {"just_off_the_left", true, 1, 0, 0, 37, 0, 1.0, 0.0, 0, 255},
      {"just_off_the_bottom", false, 1, 0, 480, 0, 0, 1.0, 0.0, 0, 255},
      {"far_off_both_ways", true, 1, INT_MIN, INT_MAX, INT_MAX, INT_MIN, 1.0, 0.0, 0, 255},
      {"centre_of_odd", true, 0, 320, 240, 0, 0, 1.0, 0.0, 1, 255},
      {"centre_of_even", false, 0, 320, 240, 0, 0, 1.0, 0.0, 1, 255},
      {"centre_of_odd_clipped", true, 0, 3, 478, 0, 0, 1.0, 0.0, 1, 180},
      {"centre_of_odd_far_right", true, 0, 657, 100, 0, 0, 1.0, 0.0, 0, 255},
      {"whole_turn", true, 0, 321, 239, 0, 0, 1.0, 2 * std::numbers::pi, 1, 255},
      {"whole_turn_back", true, 0, 321, 239, 0, 0, 1.0, -2 * std::numbers::pi, 1, 255},
      {"hair_of_a_turn", true, 0, 320, 240, 0, 0, 1.0, 1e-9, 1, 255},
      {"slight_turn", false, 1, 320, 240, 18, 11, 1.0, 0.02, 1, 255},
      {"slightly_grown", true, 1, 320, 240, 18, 11, 1.05, 0.0, 1, 255},
      {"mirrored_both_ways", true, 0, 320, 240, 0, 0, -1.0, std::numbers::pi, 1, 255},
  };
  for (const UnturnedCase& c : cases) {
    const int picture = c.odd ? odd_picture : even_picture;
    const BothWays both = PaintBothWays([&] {
      ClearScreen();
      SetBlendMode(kBlendNone, 0);
      DrawImageRotated(320, 240, 700.0, 0.0, back, 0);
      SetBlendMode(kBlendAlpha, c.opacity);
      if (c.op == 0) {
        DrawImageRotated(c.x, c.y, c.scale, c.angle, picture, c.use_alpha);
      } else {
        DrawImageAboutPivot(c.x, c.y, c.pivot_x, c.pivot_y, c.scale, c.angle, picture, c.use_alpha);
      }
    });
    const int at = FirstDifference(both);
    EXPECT_EQ(at, -1) << c.name << ": pixel " << at % kScreenWidth << "," << at / kScreenWidth;
  }
}

TEST_F(KitTest, InvalidHandlesDrawNothing) {
  LoadMarker();
  ProbeEnableJournals(true);
  for (int handle : {0, -1, 2, 99999}) {
    ClearScreen();
    EXPECT_EQ(DrawImageAt(10, 10, handle, 1), -1) << handle;
    EXPECT_EQ(DrawImageRotated(10, 10, 1.0, 0.0, handle, 1), -1) << handle;
    EXPECT_EQ(DrawImageAboutPivot(10, 10, 0, 0, 1.0, 0.0, handle, 1), -1) << handle;
    EXPECT_EQ(CountNotBlack(), 0);
    EXPECT_EQ(GetImageSize(handle, nullptr, nullptr), -1);
    EXPECT_EQ(ProbeDrawJournal().back().result, -1);
  }
}

TEST_F(KitTest, ClearScreenIsOpaqueBlack) {
  const int red = LoadArgb("red.png", 1, 1, {kRed});
  DrawImageAt(5, 5, red, 0);
  ClearScreen();
  EXPECT_EQ(CountNotBlack(), 0);
  EXPECT_EQ(Pixel(5, 5), kBlack);
  EXPECT_EQ(SelectDrawTarget(kBackBuffer), 0);
}

TEST_F(KitTest, JournalRecordsDrawsWithTheBlendInForce) {
  const int red = LoadArgb("red.png", 1, 1, {kRed});
  DrawImageAt(0, 0, red, 1);  // before enabling: not recorded
  ProbeEnableJournals(true);
  ClearScreen();
  SetBlendMode(kBlendAlpha, 60);
  DrawImageAt(160, 0, red, 1);
  DrawImageRotated(7, 8, 0.5, 0.25, red, 0);
  SetBlendMode(kBlendNone, 0);
  DrawImageAboutPivot(303, 204, 230, 396, 0.75, 0.0, red, 1);
  const std::vector<DrawCall>& journal = ProbeDrawJournal();
  ASSERT_EQ(journal.size(), 6u);
  EXPECT_EQ(journal[0].op, DrawOp::Clear);
  EXPECT_EQ(journal[1].op, DrawOp::Blend);
  EXPECT_EQ(journal[1].blend_mode, kBlendAlpha);
  EXPECT_EQ(journal[1].blend_param, 60);
  EXPECT_EQ(journal[2].op, DrawOp::At);
  EXPECT_EQ(journal[2].x, 160);
  EXPECT_EQ(journal[2].handle, red);
  EXPECT_EQ(journal[2].blend_param, 60);
  EXPECT_EQ(journal[2].result, 0);
  EXPECT_EQ(journal[3].op, DrawOp::Rotated);
  EXPECT_EQ(journal[3].scale, 0.5);
  EXPECT_EQ(journal[3].angle, 0.25);
  EXPECT_EQ(journal[3].use_alpha, 0);
  EXPECT_EQ(journal[5].op, DrawOp::AboutPivot);
  EXPECT_EQ(journal[5].pivot_x, 230);
  EXPECT_EQ(journal[5].pivot_y, 396);
  EXPECT_EQ(journal[5].blend_mode, kBlendNone);
  ProbeClearJournals();
  EXPECT_TRUE(ProbeDrawJournal().empty());
}

TEST_F(KitTest, PresentFrameCopiesThePaintedBufferAndCallsTheHook) {
  const int red = LoadArgb("red.png", 1, 1, {kRed});
  int hooked = 0;
  ProbeSetFrameHook([&] {
    ++hooked;
    EXPECT_EQ(ProbePresentedFrame()[0], kRed);
  });
  ClearScreen();
  DrawImageAt(0, 0, red, 0);
  EXPECT_EQ(PresentFrame(), 0);
  EXPECT_EQ(hooked, 1);
  ClearScreen();
  EXPECT_EQ(ProbePresentedFrame()[0], kRed);  // the shown frame stays until the next
  EXPECT_EQ(ProbeWritePng("shot.png", ProbePresentedFrame(), kScreenWidth, kScreenHeight), 0);
  const int shot = LoadImageFile("shot.png");
  int width = 0, height = 0;
  EXPECT_EQ(GetImageSize(shot, &width, &height), 0);
  EXPECT_EQ(width, kScreenWidth);
  EXPECT_EQ(height, kScreenHeight);

  // With painting off the last painted frame stays shown; painting again shows the new one.
  ProbeSetFrameHook(nullptr);
  ProbeSetRasterize(false);
  EXPECT_EQ(PresentFrame(), 0);
  EXPECT_EQ(ProbePresentedFrame()[0], kRed);
  ProbeSetRasterize(true);
  ClearScreen();
  EXPECT_EQ(PresentFrame(), 0);
  EXPECT_EQ(ProbePresentedFrame()[0], kBlack);
}

// The windowed kit, on SDL's dummy video and audio drivers. No display or sound
// device is touched, not even the desktop's message bus, whose connection SDL
// never closes and LeakSanitizer would report.
TEST(KitWindow, KeepsTheLetteringReadableAtItsSmallestAndPresentsPaced) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  ProbeReset();
  ProbeSetHeadless(false);
  ASSERT_EQ(InitializeKit(), 0);
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  int width = 0, height = 0;
  SDL_GetWindowMinimumSize(window, &width, &height);
  EXPECT_EQ(width, kScreenWidth / 2);
  EXPECT_EQ(height, kScreenHeight / 2);
  // A frame is never shown before its deadline, a sixtieth of a second after the
  // last one's, however busy the machine. The pacer lets a frame run up to four
  // periods late before it starts a fresh schedule, so the first deadline may lie
  // that far before the first call: the bound allows for it and no load breaks it.
  constexpr int kFrames = 30;
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    EXPECT_EQ(PumpWindowMessages(), 0);
    EXPECT_EQ(PresentFrame(), 0);
  }
  const auto took = std::chrono::steady_clock::now() - start;
  const auto period = std::chrono::nanoseconds(1000000000 / 60);  // the pacer's, rounded down
  EXPECT_GE(took, (kFrames - 5) * period)
      << std::chrono::duration_cast<std::chrono::microseconds>(took).count() << " us";
  ProbeReset();
  ProbeSetHeadless(true);
}

}  // namespace
