// The ranking: its fade-in, the table, and the name input for a new record.
#pragma once

#include "game/core/game.h"

void UpdateRankingFade(Game& g);
void DrawRankingFade(const Game& g);
void UpdateRanking(Game& g);
void DrawRanking(const Game& g);
void UpdateNameInput(Game& g);
void DrawNameInput(const Game& g);
