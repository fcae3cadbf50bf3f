// The three ways a stage of play begins: a new game from the title menu, a
// replay from the memory list, and the next stage of the chain after a stage
// has ended. Each sets the play state, the starting grid and the stage's tune;
// the callers play their effects, stop the title tune and choose the scene.
#pragma once

#include "game/core/game.h"

// Stage 1 (pluto) of a fresh game: score, retries, keywords, counters, paddle,
// ball and population as at the very first game. The tune is loaded but waits
// for the launch.
void StartNewGame(Game& g);

// A replay of one stage (1-5, 7-11, 21-25, 27, 28) from a fresh game state.
// Its tune waits for the launch, a bonus stage's included.
void StartMemoryStage(Game& g, int stage);

// The stage already put into stage_no, keeping the game's score, retries,
// keywords and paddle. A bonus stage 21-27 starts its tune at once.
void StartNextStage(Game& g);
