// The earth's population counter: it starts from a count fixed at a moment in
// 2012 and, when the earth is reached in a game, first catches up with the
// calendar seconds passed since then, at 16 people every 7 seconds.
#pragma once

#include <cstdint>

#include "game/core/game.h"

// The count a new game starts from: 7,025,816,964.
constexpr int32_t kStartPopHigh = 7025;
constexpr int32_t kStartPopLow = 816964;

// Seconds from 9 March 2012, 01:24:00 local time to the calendar clock's now;
// negative while the clock stands before that moment.
double SecondsSinceReferenceDate();

// Adds `seconds` seconds' worth of steps (3, 2, 2, 3, 2, 2, 2, always from the
// first) to the count; nothing for 0 or less. Done in one step, since the
// seconds since 2012 run to hundreds of millions.
void AdvancePopulation(Game& g, int64_t seconds);

// One frame of the counter while the earth is played.
void TickPopulation(Game& g);
// The counter's digits in the info panel.
void DrawPopulation(const Game& g);
