// The planets' keywords: the condition under which a planet opens its bonus
// stage, one of its moons, before the next planet.
#pragma once

#include "game/core/game.h"

// Whether `planet` (1-11) has a keyword at all: the asteroid belt, venus,
// mercury and the sun have none.
bool PlanetHasKeyword(int planet);

// Whether the planet's keyword holds with the values of this moment. False for
// a planet without a keyword and for any number outside 1-11.
bool KeywordMet(const Game& g, int planet);

// Whether the planet's keyword holds now and has not yet opened its bonus stage
// in this game: the stage end then hides its result and the chain goes to the
// moon. False for any number outside the planets with a keyword.
bool KeywordOpensBonusStage(const Game& g, int planet);
