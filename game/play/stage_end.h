// What follows a lost ball or a cleared grid: the overlay, retry or quit, the
// stage's result, the clear flags and the next stage of the chain.
#pragma once

#include "game/core/game.h"

// The play drawing's last step.
void HandleStageEnd(Game& g);
