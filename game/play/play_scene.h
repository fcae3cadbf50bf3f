// The play scene: one update and one drawing a frame.
#pragma once

#include "game/core/game.h"

// Paddle, ball, block hits and the stage rules, in their fixed order.
void UpdatePlay(Game& g);
// The play screen from back to front; its last step ends a ball or a stage.
void DrawPlay(Game& g);
