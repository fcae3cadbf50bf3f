/*
 * Loads the 52 block pictures into block_pictures by file name, then turns a cell value and a
 * stage number into an index of that array. BlockPictureIndex rules out the unseen kinds first,
 * then asks the per-stage table for values 1-3, handles values 4 and 11-13 by stage, and gives
 * every other value the stage's unbreakable picture. BlockPicture and MemorySamplePicture turn an
 * index into a handle through HandleOf, while DrawBlocks reads the array directly.
 * LoadBlockPictures must run before any handle is read.
 */
#include "game/play/block_pictures.h"

#include <cstdio>

#include "kit/kit.h"

// The order here must match the enum below entry for entry; the static_assert checks only the last
// two positions.
const char* const kBlockPictureNames[kBlockPictureCount] = {
    "block1",       "block2",       "block3",   "02Nep_1",  "02Nep_2",  "03Ura_1",  "03Ura_2",
    "03Ura_3",      "04Sat_1",      "04Sat_2",  "04Sat_3",  "05Jup_1",  "05Jup_2",  "05Jup_3",
    "debris1",      "debris2",      "debris3",  "debris4",  "07Mar_1",  "07Mar_2",  "08Ear_w1",
    "08Ear_w2",     "08Ear_w3",     "09Ven_1",  "09Ven_2",  "09Ven_3",  "10Mer_1",  "10Mer_2",
    "10Mer_3",      "11Sun_1",      "11Sun_2",  "11Sun_3",  "11Sun_4",  "11Sun_99", "01Ura_B1_off",
    "01Ura_B2_off", "01Ura_B3_off", "01Ura_B1", "01Ura_B2", "01Ura_B3", "02Nep_B1", "02Nep_B2",
    "02Nep_B3",     "03Ura_B1",     "03Ura_B2", "04Sat_B1", "05Jup_B1", "05Jup_B2", "07Mar_B1",
    "07Mar_B2",     "bonus1",       "block-1"};

namespace {

// Entries of kBlockPictureNames.
// clang-format off
enum : int {
  // Each name's value is its position in kBlockPictureNames, so inserting a picture means
  // inserting it at the same place in both lists.
  kBlock1, kBlock2, kBlock3, kNep1, kNep2, kUra1, kUra2, kUra3, kSat1, kSat2, kSat3,
  kJup1, kJup2, kJup3, kDebris1, kDebris2, kDebris3, kDebris4, kMar1, kMar2,
  kEarW1, kEarW2, kEarW3, kVen1, kVen2, kVen3, kMer1, kMer2, kMer3,
  kSun1, kSun2, kSun3, kSun4, kSun99,
  k01UraB1Off, k01UraB2Off, k01UraB3Off, k01UraB1, k01UraB2, k01UraB3,
  kNepB1, kNepB2, kNepB3, k03UraB1, k03UraB2, kSatB1, kJupB1, kJupB2, kMarB1, kMarB2,
  kBonus1, kBlockMinus1
};
// clang-format on
static_assert(kBonus1 == kBonusBlockPicture && kBlockMinus1 == kBlockPictureCount - 1);

// The pictures of the values 1, 2 and 3 on a stage; the earth's moon shows none.
struct HitPictures {
  // HitPicture matches this number exactly; a stage missing from the table falls back to the plain
  // set.
  int stage;
  int one, two, three;
};
// Several stages reuse plain pictures, such as stage 2's value 3 showing block3, and stage 28's
// row gives kNoBlockPicture for all three values.
constexpr HitPictures kHitPictures[] = {
    {1, kBlock1, kBlock2, kBlock3}, {2, kNep1, kNep2, kBlock3},
    {3, kUra1, kUra2, kUra3},       {4, kSat1, kSat2, kSat3},
    {5, kJup1, kJup2, kJup3},       {6, kDebris1, kDebris2, kDebris3},
    {7, kMar1, kMar2, kBlock3},     {8, kEarW1, kEarW2, kEarW3},
    {9, kVen1, kVen2, kVen3},       {10, kMer1, kMer2, kMer3},
    {11, kSun1, kSun2, kSun3},      {21, k01UraB1Off, k01UraB2Off, k01UraB3Off},
    {22, kNepB1, kNepB2, kNepB3},   {23, k03UraB1, kBlock2, kBlock3},
    {24, kSatB1, kBlock2, kBlock3}, {25, kJupB2, kBlock2, kJupB1},
    {27, kMarB2, kBlock2, kMarB1},  {28, kNoBlockPicture, kNoBlockPicture, kNoBlockPicture},
};

// Called only for values 1-3. The first matching row wins; without one, value 2 gives kBlock1 + 1,
// which is kBlock2.
int HitPicture(int value, int stage) {
  for (const HitPictures& p : kHitPictures) {
    if (p.stage == stage) return value == 1 ? p.one : value == 2 ? p.two : p.three;
  }
  // A stage without pictures of its own uses the plain set.
  return kBlock1 + value - 1;
}

// Reached for every value no earlier rule claims, negative ones included; on stage 11 a value of
// -1 shows "11Sun_99".
int UnbreakablePicture(int stage) {
  if (stage == 11) return kSun99;
  if (stage == 23) return k03UraB2;
  return kBlockMinus1;
}

// By memory-list entry; the earth's moon has no sample.
constexpr int kMemorySamples[kMemoryEntryCount] = {
    kBlock2, kNep2,    kUra3,  kSat3,    kJup3,  kMar2,  kEarW3, kVen3,          kMer3,
    kSun3,   k01UraB1, kNepB3, k03UraB1, kSatB1, kJupB1, kMarB1, kNoBlockPicture};

// Passes kNoBlockPicture through unchanged, so the array is never indexed with -1.
int HandleOf(const Game& g, int index) {
  return index == kNoBlockPicture ? kNoBlockPicture : g.assets.block_pictures[index];
}

}  // namespace

// The path is cut off by snprintf if it would exceed 63 bytes.
void LoadBlockPictures(Game& g) {
  for (int i = 0; i < kBlockPictureCount; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "画像/blocks/%s.png", kBlockPictureNames[i]);
    g.assets.block_pictures[i] = LoadImageFile(path);
  }
}

// The order of tests matters: without the first test, values such as 100 or 150 would fall through
// to the unbreakable picture.
int BlockPictureIndex(int value, int stage) {
  // Unseen kinds: empty, the asteroid belt's hidden blocks, the other stages'
  // special values, the bonus block and the earth's counting cells.
  if (value == 0 || (value >= 5 && value <= 10) || value == 100 || value == 101 || value == 149 ||
      value == 150) {
    return kNoBlockPicture;
  }
  if (value >= 1 && value <= 3) return HitPicture(value, stage);
  // Value 4 has a picture only on stages 6 and 11.
  if (value == 4) {
    if (stage == 6) return kDebris4;
    if (stage == 11) return kSun4;
    return kNoBlockPicture;
  }
  // Only stage 21 shows values 11-13: 12 gives k01UraB1 + 1, which is k01UraB2.
  if (value >= 11 && value <= 13) {
    return stage == 21 ? k01UraB1 + value - 11 : kNoBlockPicture;
  }
  return UnbreakablePicture(stage);
}

int BlockPicture(const Game& g, int value, int stage) {
  return HandleOf(g, BlockPictureIndex(value, stage));
}

// Works from the index rather than the handle so that cells without a picture are skipped before
// the array is read.
void DrawBlocks(const Game& g) {
  const Play& p = g.play;
  for (int i = 0; i < kCellCount; ++i) {
    const int index = BlockPictureIndex(p.cells[i], g.stage_no);
    if (index != kNoBlockPicture) {
      DrawImageAt(p.cell_x[i], p.cell_y[i], g.assets.block_pictures[index], 1);
    }
  }
}

// The range check keeps any entry outside 0-16 from reading past kMemorySamples.
int MemorySamplePictureIndex(int entry) {
  if (entry < 0 || entry >= kMemoryEntryCount) return kNoBlockPicture;
  return kMemorySamples[entry];
}

int MemorySamplePicture(const Game& g, int entry) {
  return HandleOf(g, MemorySamplePictureIndex(entry));
}
