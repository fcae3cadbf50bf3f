// The config screen: the board's slide-in and the five settings rows.
#pragma once

#include "game/core/game.h"

void UpdateConfigSlideIn(Game& g);
void DrawConfigSlideIn(const Game& g);
void UpdateConfig(Game& g);
void DrawConfig(const Game& g);
