#include "game/play/stage_end.h"

void HandleStageEnd(Game&) {}
