// The frame loop: one scene update and one scene drawing per frame.
#pragma once

#include "game/core/game.h"

// Start-up, the loop until the window closes or the player quits, and the
// kit's shutdown. `g` must start zeroed (Game g{}).
int RunGame(Game& g);

// One pass of the loop: messages, clear, keys, update, drawing, present.
// False once the loop must end (window closed, a kit failure, or quit).
bool RunFrame(Game& g);

// Reads the keyboard: each held key's count grows by one, a released key's
// count becomes 0. Returns 0.
int UpdateKeyCounters(Game& g);

// Runs the update of the scene in `scene`, then the drawing of the scene that
// is current after it, so a scene change shows in the same frame.
void UpdateScene(Game& g);
void DrawScene(Game& g);

// The menu's quit item: stop the title tune, save the clear flags and end the
// loop after this frame's update. Closing the window instead saves nothing.
void QuitGame(Game& g);
