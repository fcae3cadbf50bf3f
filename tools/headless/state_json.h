// The game state as JSON, keyed by the game's own variable names.
#pragma once

#include <cstdint>
#include <string>

#include "game/core/game.h"

std::string GameStateJson(const Game& g, int64_t frame);
