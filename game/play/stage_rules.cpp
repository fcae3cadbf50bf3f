#include "game/play/stage_rules.h"

void PlaceTimedBonusBlock(Game&, int) {}
