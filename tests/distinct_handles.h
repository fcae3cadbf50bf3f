// Gives every start-up picture and sound of a Game a handle of its own, so that
// the kit's journals tell them apart even where an asset is missing (failed
// loads all hold -1). The kit journals a call on any handle, valid or not.
#pragma once

#include <cstring>

#include "game/core/game.h"

inline void GiveDistinctHandles(Game& g) {
  static_assert(sizeof(Assets) % sizeof(int) == 0, "Assets holds only handles");
  constexpr int kCount = sizeof(Assets) / sizeof(int);
  int handles[kCount];
  for (int i = 0; i < kCount; ++i) handles[i] = 50000 + i;
  std::memcpy(&g.assets, handles, sizeof handles);
  // The assets loaded later are not loaded yet: 0 is what the music rule and
  // the stage starts take for that.
  Assets& a = g.assets;
  a.paddle_image = 0;
  for (int& h : a.stage_bgm) h = 0;
  for (int& h : a.bonus_bgm) h = 0;
  a.bad_end_bgm = 0;
  a.sun_end_bgm = 0;
}
