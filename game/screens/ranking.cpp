#include "game/screens/ranking.h"

void UpdateRankingFade(Game&) {}
void DrawRankingFade(const Game&) {}
void UpdateRanking(Game&) {}
void DrawRanking(const Game&) {}
void UpdateNameInput(Game&) {}
void DrawNameInput(const Game&) {}
