// The planet behind the play field and its approach from one stage to the next.
//
// Planets are named by the stage number whose picture they are (1-5, 7-11), or
// kNoPlanet: the asteroid belt and the bonus stages show none. Deciding by the
// stage rather than by handle keeps failed pictures (all -1) apart.
#pragma once

#include "game/core/game.h"

constexpr int kNoPlanet = 0;
// An approach draws approach_frame 1 to 501, then the card is static again.
constexpr int kApproachFrames = 501;

// The planet a stage shows, or kNoPlanet.
int PlanetOfStage(int stage);

// What the play screen hands the card this frame: the stage's own planet
// coming in, and the planet being left behind (none after a bonus stage).
struct CardPlanets {
  int incoming;
  int outgoing;
};
CardPlanets StageCardPlanets(const Game& g);

// The static card with the info panel, or one frame of the approach.
void DrawStageCard(Game& g, int incoming, int outgoing);
// The static planet, with the sun standing beside it from mars inwards.
void DrawPlanetBackdrop(const Game& g, int planet);
