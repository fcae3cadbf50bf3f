// The rules that make some stages different from "break every block": the
// timed bonus block of the main stages, the sun's flip and the bonus stages'
// targets. Each works on the cells and its own counters and draws nothing.
#pragma once

#include "game/core/game.h"

// Turns the cell chosen for the timed bonus block into the block once its
// time has come; called by the play drawing with the play time in seconds.
void PlaceTimedBonusBlock(Game& g, int time_s);

// Hooks of a flying frame, before the ball moves. The two that return true
// have won their stage; the caller then empties the grid. Stage 27's wipes
// the grid itself.
void RemoveStage27Twos(Game& g);
bool NextMoonWave(Game& g);
bool CheckMoonOrder(Game& g);

// Rules of every play frame, whatever the ball is doing.
void FlipSunCells(Game& g);
void MoveActiveCell(Game& g);
