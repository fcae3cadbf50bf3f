#include "game/play/block_pictures.h"

#include <cstdio>

#include "kit/kit.h"

const char* const kBlockPictureNames[kBlockPictureCount] = {
    "block1",       "block2",       "block3",   "02Nep_1",  "02Nep_2",  "03Ura_1",  "03Ura_2",
    "03Ura_3",      "04Sat_1",      "04Sat_2",  "04Sat_3",  "05Jup_1",  "05Jup_2",  "05Jup_3",
    "debris1",      "debris2",      "debris3",  "debris4",  "07Mar_1",  "07Mar_2",  "08Ear_w1",
    "08Ear_w2",     "08Ear_w3",     "09Ven_1",  "09Ven_2",  "09Ven_3",  "10Mer_1",  "10Mer_2",
    "10Mer_3",      "11Sun_1",      "11Sun_2",  "11Sun_3",  "11Sun_4",  "11Sun_99", "01Ura_B1_off",
    "01Ura_B2_off", "01Ura_B3_off", "01Ura_B1", "01Ura_B2", "01Ura_B3", "02Nep_B1", "02Nep_B2",
    "02Nep_B3",     "03Ura_B1",     "03Ura_B2", "04Sat_B1", "05Jup_B1", "05Jup_B2", "07Mar_B1",
    "07Mar_B2",     "bonus1",       "block-1"};

void LoadBlockPictures(Game& g) {
  for (int i = 0; i < kBlockPictureCount; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "画像/blocks/%s.png", kBlockPictureNames[i]);
    g.assets.block_pictures[i] = LoadImageFile(path);
  }
}
