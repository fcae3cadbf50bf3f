// The title: scene 0 brings the title pictures up out of black and starts the
// title tune; scene 1 is the menu of five items, one shown at a time.
#pragma once

#include "game/core/game.h"

void UpdateTitleFade(Game& g);
void DrawTitleFade(const Game& g);

void UpdateTitleMenu(Game& g);
void DrawTitleMenu(const Game& g);
