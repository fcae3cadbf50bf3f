#include "game/core/frame_loop.h"

// Scenes not built yet update and draw nothing: their frames stay black.
void UpdateScene(Game& g) {
  switch (g.scene) {
    default:
      break;
  }
}

void DrawScene(Game& g) {
  switch (g.scene) {
    default:
      break;
  }
}
