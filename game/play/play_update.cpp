#include "game/play/play_scene.h"

void UpdatePlay(Game&) {}
