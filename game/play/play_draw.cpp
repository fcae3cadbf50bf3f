#include "game/play/play_scene.h"

void DrawPlay(Game&) {}
