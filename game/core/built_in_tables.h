// The tables the screens start with: menu words, memory-list names, the
// built-in ranking and settings, the moon's centre.
#pragma once

#include "game/core/game.h"

void FillBuiltInTables(Game& g);
void SetBuiltInRanking(Game& g);

// Stage numbers of the memory list's 17 entries, in list order.
extern const int kMemoryStages[17];
