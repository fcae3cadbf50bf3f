#include "game/play/population.h"

void TickPopulation(Game&) {}
void DrawPopulation(const Game&) {}
