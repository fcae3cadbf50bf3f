#include "game/screens/memory_list.h"

void UpdateMemoryList(Game&) {}
void DrawMemoryList(const Game&) {}
