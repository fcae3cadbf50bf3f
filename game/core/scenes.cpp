/*
 * Sends each frame's update and drawing to the scene that g.scene names, with one case per Scene
 * value. Scene functions may change g.scene themselves, and the frame loop calls UpdateScene
 * before DrawScene.
 */
#include "game/core/frame_loop.h"
#include "game/play/play_scene.h"
#include "game/screens/config.h"
#include "game/screens/memory_list.h"
#include "game/screens/ranking.h"
#include "game/screens/story.h"
#include "game/screens/title.h"

// A scene number outside the table updates and draws nothing: the frame stays black.
void UpdateScene(Game& g) {
  switch (g.scene) {
    case kSceneTitleFade:
      UpdateTitleFade(g);
      break;
    case kSceneTitleMenu:
      UpdateTitleMenu(g);
      break;
    case kScenePlay:
      UpdatePlay(g);
      break;
    case kSceneRankingFade:
      UpdateRankingFade(g);
      break;
    case kSceneRanking:
      UpdateRanking(g);
      break;
    case kSceneNameInput:
      UpdateNameInput(g);
      break;
    case kSceneConfigSlideIn:
      UpdateConfigSlideIn(g);
      break;
    case kSceneConfig:
      UpdateConfig(g);
      break;
    case kSceneStory:
      UpdateStory(g);
      break;
    case kSceneMemoryList:
      UpdateMemoryList(g);
      break;
    default:
      break;
  }
}

void DrawScene(Game& g) {
  // Reads g.scene afresh, so a scene that the update just switched to is drawn in the same frame,
  // before its own first update.
  switch (g.scene) {
    case kSceneTitleFade:
      DrawTitleFade(g);
      break;
    case kSceneTitleMenu:
      DrawTitleMenu(g);
      break;
    case kScenePlay:
      DrawPlay(g);
      break;
    case kSceneRankingFade:
      DrawRankingFade(g);
      break;
    case kSceneRanking:
      DrawRanking(g);
      break;
    case kSceneNameInput:
      DrawNameInput(g);
      break;
    case kSceneConfigSlideIn:
      DrawConfigSlideIn(g);
      break;
    case kSceneConfig:
      DrawConfig(g);
      break;
    case kSceneStory:
      DrawStory(g);
      break;
    case kSceneMemoryList:
      DrawMemoryList(g);
      break;
    default:
      break;
  }
}
