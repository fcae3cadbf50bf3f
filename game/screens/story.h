// Scene 8: the story told in pages between the stages. Each page fades in,
// holds and fades out; RETURN shortens the fade-in or the hold. The two endings
// play their own tune once and fade it out with their last page.
#pragma once

#include "game/core/game.h"

// The frames a page of `part` stays at full alpha in a language (1 Japanese,
// 2 English); a page lasts 168 frames more than this without RETURN.
int StoryPageHold(int part, int language);

void UpdateStory(Game& g);
void DrawStory(const Game& g);
