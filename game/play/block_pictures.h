// The 52 block pictures of "画像/blocks", in their load order, the rule that
// picks one for a cell value on a stage, and the block layer of the play screen.
#pragma once

#include "game/core/game.h"

constexpr int kBlockPictureCount = 52;
// File names without folder and extension, index = entry of block_pictures.
extern const char* const kBlockPictureNames[kBlockPictureCount];

// Entries of block_pictures that other layers name on their own.
constexpr int kBonusBlockPicture = 50;  // "bonus1", the timed bonus block
constexpr int kNoBlockPicture = -1;

// The memory list has one entry per replayable stage.
constexpr int kMemoryEntryCount = 17;

void LoadBlockPictures(Game& g);

// The entry of block_pictures shown for a cell value on a stage, or
// kNoBlockPicture where the value is never seen (empty cells, hidden kinds,
// the bonus block, the earth's counting cells, the moon's size).
int BlockPictureIndex(int value, int stage);
// The handle of that picture, or kNoBlockPicture.
int BlockPicture(const Game& g, int value, int stage);

// Every cell from 0 to 71, in index order, at its cell's top left.
void DrawBlocks(const Game& g);

// The sample picture of memory-list entry 0-16 (drawn only once its stage is
// cleared): an entry of block_pictures, or kNoBlockPicture for the earth's moon
// and for any entry outside the list.
int MemorySamplePictureIndex(int entry);
// Its handle, or kNoBlockPicture: then the list draws nothing.
int MemorySamplePicture(const Game& g, int entry);
