// The 52 block pictures of "画像/blocks", in their load order.
#pragma once

#include "game/core/game.h"

constexpr int kBlockPictureCount = 52;
// File names without folder and extension, index = entry of block_pictures.
extern const char* const kBlockPictureNames[kBlockPictureCount];

void LoadBlockPictures(Game& g);
