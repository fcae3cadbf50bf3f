#include "game/core/frame_loop.h"
#include "game/screens/story.h"
#include "game/screens/title.h"

// Scenes not built yet update and draw nothing: their frames stay black.
void UpdateScene(Game& g) {
  switch (g.scene) {
    case kSceneTitleFade:
      UpdateTitleFade(g);
      break;
    case kSceneTitleMenu:
      UpdateTitleMenu(g);
      break;
    case kSceneStory:
      UpdateStory(g);
      break;
    default:
      break;
  }
}

void DrawScene(Game& g) {
  switch (g.scene) {
    case kSceneTitleFade:
      DrawTitleFade(g);
      break;
    case kSceneTitleMenu:
      DrawTitleMenu(g);
      break;
    case kSceneStory:
      DrawStory(g);
      break;
    default:
      break;
  }
}
