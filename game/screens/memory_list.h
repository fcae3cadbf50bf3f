// The replay list of cleared stages.
#pragma once

#include "game/core/game.h"

void UpdateMemoryList(Game& g);
void DrawMemoryList(const Game& g);
