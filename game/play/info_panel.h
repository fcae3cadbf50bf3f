// The panel of short data lines at the right of the play screen.
#pragma once

#include "game/core/game.h"

// The title and up to eight lines about stage_no (on the earth, seven and the
// population counter); a stage number play never shows gets the caution panel.
void DrawStageInfo(const Game& g);
