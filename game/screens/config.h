// The config screen: the board's slide-in and the five settings rows.
#pragma once

#include "game/core/game.h"

// Scene 6: the board slides in from the right over the title picture; keys
// are not read.
void UpdateConfigSlideIn(Game& g);
void DrawConfigSlideIn(const Game& g);
// Scene 7: UP and DOWN pick a row, LEFT and RIGHT move its slider, D restores
// the built-in values, RETURN stores the settings and fades the title in.
void UpdateConfig(Game& g);
void DrawConfig(const Game& g);

// Where a slider row's knob stands for the row's value (kept inside the
// slider when a damaged file held a value outside the row's range).
int ConfigKnobX(const Game& g, int row);
