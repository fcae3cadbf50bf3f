#include "game/play/layouts.h"

#include <cstddef>

#include "kit/kit.h"

namespace {

// A layout is written as nine rows of eight characters, top row first: digits
// are their value, A-D 10-13 (the moon's size, the three moons of "moons1"),
// e the earth's counting cell, x y z the unbreakable -1 -2 -3.
constexpr int32_t LayoutCellValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'D') return 10 + (c - 'A');
  if (c == 'e') return 150;
  if (c >= 'x' && c <= 'z') return -1 - (c - 'x');
  return 0;
}

// Nine rows of eight characters with a space between rows.
template <std::size_t N>
constexpr StageLayout Layout(const char (&rows)[N]) {
  static_assert(N == 9 * 8 + 8 + 1, "nine rows of eight cells");
  StageLayout layout{};
  int cell = 0;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    if (rows[i] != ' ') layout.cells[cell++] = LayoutCellValue(rows[i]);
  }
  return layout;
}

constexpr StageLayout kPluto =
    Layout("02222200 02000020 02000020 02000020 02000020 02222200 02000000 02000000 02222220");
constexpr StageLayout kNeptune =
    Layout("02022020 02022020 02022020 02222220 00022000 00022000 22222222 00022000 00022000");
constexpr StageLayout kUranus =
    Layout("00032000 00232200 02232220 00032000 00232200 02000020 02033020 02000020 00232200");
constexpr StageLayout kSaturn =
    Layout("02000000 23200000 02032100 01200020 02000030 03000020 02000100 00002001 00000320");
constexpr StageLayout kJupiter =
    Layout("02200330 30020130 00020130 00200130 02000130 20000130 22223131 00000130 00000130");
constexpr StageLayout kMars =
    Layout("00002222 00000022 00000202 00022002 00200200 02000020 02000020 00200200 00022000");
constexpr StageLayout kEarth =
    Layout("00333300 03033030 30033003 30exxe03 3x3113x3 30exxe03 30033003 03033030 00333300");
constexpr StageLayout kVenus =
    Layout("00333300 03000030 03000030 03000030 03000030 00333300 00033000 00333300 00033000");
constexpr StageLayout kMercury =
    Layout("03000030 03000030 00333300 03000030 03000030 00333300 00033000 00333300 00033000");
constexpr StageLayout kSun =
    Layout("00211200 03000030 200xx002 10y33y01 20z22z02 30y33y03 200xx002 01000010 00233200");
constexpr StageLayout kMoons1 =
    Layout("00000000 0D000000 00000000 000000C0 00000000 00000000 000B0000 00000000 00000000");
constexpr StageLayout kMoons2 =
    Layout("00000000 00000000 00000330 03030003 00300330 03030003 00000330 00000000 00000000");
constexpr StageLayout kMoons3 =
    Layout("00010000 00x000x0 0x0x0xx0 x000xx00 000xx000 xxxx0x0x x0x000x0 x0x00x00 0xx0x000");
constexpr StageLayout kMoons4 =
    Layout("11111010 11011010 11011111 11100111 11001111 10011111 10111111 10011011 11000111");
constexpr StageLayout kMoons5 =
    Layout("00000001 00000100 01000000 00030000 00000000 00000010 00100000 10000000 00000000");
constexpr StageLayout kMoon =
    Layout("A0000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000");

struct StageLayoutEntry {
  int stage;
  const StageLayout* layout;
};
constexpr StageLayoutEntry kStageLayouts[] = {
    {1, &kPluto},   {2, &kNeptune}, {3, &kUranus},   {4, &kSaturn}, {5, &kJupiter}, {7, &kMars},
    {8, &kEarth},   {9, &kVenus},   {10, &kMercury}, {11, &kSun},   {21, &kMoons1}, {22, &kMoons2},
    {23, &kMoons3}, {24, &kMoons4}, {25, &kMoons5},  {28, &kMoon}};

// The asteroid belt gets harder the more often the player has retried.
constexpr StageLayout kAsteroidLayouts[] = {
    // 0 or 1 retries (base)
    Layout("00000000 00555500 05000050 05044050 05044050 05000050 00555500 02000020 30000003"),
    // 6 to 10 retries
    Layout("40000004 04000040 04000040 00400400 04444440 00400400 04000040 04000040 40000004"),
    // 11 to 15 retries
    Layout("00000000 00040404 00444444 04040404 00000000 00404040 04444440 40404040 00000000"),
    // 16 to 20 retries
    Layout("40000000 40040000 40404000 40404000 40404000 04004040 00000404 00004040 00440000"),
    // 21 to 25 retries
    Layout("00400000 00440044 00044440 00004400 00044440 40440044 44400000 44000000 44400000"),
    // 26 to 30 retries
    Layout("40000000 44040000 40404000 40404000 40404000 40404000 40404040 00004444 00000040"),
    // 31 to 35 retries
    Layout("00000000 00444400 04000040 04000040 00400400 44400444 00000000 44444444 00000000"),
    // 36 to 40 retries
    Layout("00000000 40404000 04040400 04040400 04040440 04040404 04000404 00000440 00044004"),
    // 41 to 45 retries
    Layout("00044400 00400040 00400040 04400040 40040400 40040400 04400400 00000404 00000040"),
    // 46 to 50 retries
    Layout("00444400 04000040 40400000 40400040 40400404 04000404 00000404 04000040 00444400"),
    // 51 to 55 retries
    Layout("40000004 04444440 00400400 00400400 00400400 00400400 00400400 04444440 40000004"),
    // 56 to 60 retries
    Layout("40000004 04000040 04000040 00400400 00044000 00400400 00400400 00400400 00044000"),
    // 61 or more retries
    Layout("04000040 40400404 40400404 40044004 40044004 04044040 00044000 00044000 00044000"),
};
constexpr int kAsteroidLayoutCount = sizeof kAsteroidLayouts / sizeof kAsteroidLayouts[0];

// From two retries on the belt is filled at random until six, and from six
// each band of five retries has its own layout.
constexpr int kFirstRandomFillRetries = 2;
constexpr int kFirstBandRetries = 6;
constexpr int kRetriesPerBand = 5;

constexpr int kAsteroidBelt = 6;
constexpr int kMoons6 = 27;
constexpr int kMoonValue = 3;
constexpr int kMoonDraws = 2;

// The belt's random fill with r retries writes a block of 0-4 hits into every
// cell whose index is not a multiple of r. The other cells keep whatever the
// stage before left there: no layout is copied first.
void FillAsteroidBeltAtRandom(int32_t (&cells)[kCellCount], int retries) {
  for (int i = 0; i < kCellCount; ++i) {
    if (i % retries != 0) cells[i] = RandomUpTo(4);
  }
}

// A stage with no grid of its own (12, once the sun has ended): every cell 2
// except those whose index is a multiple of the stage number. Only 0 is a
// multiple of 0, so a stage 0 never divides by zero.
void FillUnknownStage(int32_t (&cells)[kCellCount], int stage) {
  for (int i = 0; i < kCellCount; ++i) {
    const bool multiple = stage == 0 ? i == 0 : i % stage == 0;
    cells[i] = multiple ? 0 : 2;
  }
}

}  // namespace

const StageLayout* StageLayoutFor(int stage) {
  for (const StageLayoutEntry& entry : kStageLayouts) {
    if (entry.stage == stage) return entry.layout;
  }
  return nullptr;
}

const StageLayout* AsteroidLayoutFor(int retry_count) {
  if (retry_count < kFirstRandomFillRetries) return &kAsteroidLayouts[0];
  if (retry_count < kFirstBandRetries) return nullptr;
  int band = 1 + (retry_count - kFirstBandRetries) / kRetriesPerBand;
  if (band > kAsteroidLayoutCount - 1) band = kAsteroidLayoutCount - 1;
  return &kAsteroidLayouts[band];
}

void CopyLayout(const StageLayout& source, int32_t (&destination)[kCellCount]) {
  for (int i = 0; i < kCellCount; ++i) destination[i] = source.cells[i];
}

void BuildMoonGrid(int32_t (&grid)[kCellCount]) {
  for (int32_t& cell : grid) cell = 0;
  for (int draw = 0; draw < kMoonDraws; ++draw) {
    const int p = RandomUpTo(kCellCount - 1);
    if (grid[p] == 0) grid[p] = kMoonValue;
  }
  for (int32_t& cell : grid) {
    if (cell == 0) cell = 1;
  }
}

void PrepareStageGrid(Game& g, int stage, int retry_count) {
  int32_t(&cells)[kCellCount] = g.play.cells;
  if (stage == kAsteroidBelt) {
    const StageLayout* layout = AsteroidLayoutFor(retry_count);
    if (layout != nullptr) {
      CopyLayout(*layout, cells);
    } else {
      FillAsteroidBeltAtRandom(cells, retry_count);
    }
  } else if (stage == kMoons6) {
    BuildMoonGrid(cells);
  } else if (const StageLayout* layout = StageLayoutFor(stage)) {
    CopyLayout(*layout, cells);
  } else {
    FillUnknownStage(cells, stage);
  }
}

bool GridCleared(const Game& g) {
  for (int32_t value : g.play.cells) {
    if (!CountsAsEmpty(value)) return false;
  }
  return true;
}
