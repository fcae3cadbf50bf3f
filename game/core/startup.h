// From an empty Game to the first frame: the window, the assets, the tables
// and the two data files read at start-up.
#pragma once

#include "game/core/game.h"

// Runs the whole start-up. Returns false when the kit could not start; nothing
// else has happened then (no asset loaded, no file opened).
bool StartUpGame(Game& g);

// How many of the 20 clear flags hold exactly 1 (a damaged file's other values
// do not count).
int CountClearedFlags(const Game& g);
