#include "game/screens/config.h"

void UpdateConfigSlideIn(Game&) {}
void DrawConfigSlideIn(const Game&) {}
void UpdateConfig(Game&) {}
void DrawConfig(const Game&) {}
