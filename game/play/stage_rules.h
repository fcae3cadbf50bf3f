// The rules of the special stages and the timed bonus block.
#pragma once

#include "game/core/game.h"

// Turns the cell chosen for the timed bonus block into the block once its
// time has come; called by the play drawing with the play time in seconds.
void PlaceTimedBonusBlock(Game& g, int time_s);
