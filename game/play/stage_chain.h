// Where a stage that has ended leads: its clear flags and the next stage of
// the chain (a planet's moon when its keyword was met, else the next planet).
#pragma once

#include "game/core/game.h"

// Sets the clear flag (or flags) of the stage in stage_no. Every end counts:
// cleared, failed or replayed. A flag is never set back to 0.
void RecordStageClear(Game& g);

// For the planet in stage_no: its bonus stage (stage_no + 20) when its keyword
// holds and was not won yet in this game, otherwise the next planet, clearing
// the keyword and rule counters of the planet and its moon for the next game's
// visit.
void AdvanceChain(Game& g);
