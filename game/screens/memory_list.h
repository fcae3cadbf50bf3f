// The replay list of cleared stages (scene -1): one entry at a time over the
// title picture. UP and DOWN step through the 17 entries and wrap; RETURN
// replays a cleared entry's stage alone; Q goes back to the title menu.
#pragma once

#include "game/core/game.h"

constexpr int kMemoryEntries = 17;

void UpdateMemoryList(Game& g);
void DrawMemoryList(const Game& g);

// Whether the entry's stage has been played to its end: its clear flag holds
// exactly 1 (a damaged file's other values do not count).
bool MemoryEntryCleared(const Game& g, int entry);
