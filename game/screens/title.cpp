#include "game/screens/title.h"

#include "game/core/frame_loop.h"
#include "game/core/music.h"
#include "game/data/data_files.h"
#include "game/play/stage_start.h"
#include "game/screens/title_layout.h"
#include "game/text/bitmap_text.h"
#include "kit/kit.h"

namespace {

constexpr int kFadeStep = 2;
constexpr int kFullAlpha = 255;

enum MenuItem { kItemStart = 0, kItemRanking, kItemConfig, kItemMemory, kItemQuit };
constexpr int kLastMenuItem = kItemQuit;

constexpr int kRatioTailX = 230;

void ChooseMenuItem(Game& g) {
  switch (g.title.menu_cursor) {
    case kItemStart:
      PlayEffect(g.assets.se_decide);
      SwitchMusic(g, g.assets.title_bgm, 0);
      StartNewGame(g);
      g.scene = kSceneStory;
      break;
    case kItemRanking:
      PlayEffect(g.assets.se_decide);
      g.fade_a = 0;
      g.fade_b = 0;
      LoadRankingFile(g);
      g.scene = kSceneRankingFade;
      break;
    case kItemConfig:
      PlayEffect(g.assets.se_decide);
      // The config board slides in from x 255 over the title picture.
      g.fade_a = 0;
      g.fade_b = 255;
      g.scene = kSceneConfigSlideIn;
      break;
    case kItemMemory:
      PlayEffect(g.assets.se_decide);
      g.scene = kSceneMemoryList;
      break;
    case kItemQuit:
      // Quitting is silent: the game is gone before an effect could be heard.
      QuitGame(g);
      break;
    default:
      break;
  }
}

}  // namespace

void UpdateTitleFade(Game& g) {
  g.fade_a += kFadeStep;
  if (g.fade_a >= kFullAlpha) {
    g.fade_a = kFullAlpha;
    g.fade_b += kFadeStep;
    if (g.fade_b >= kFullAlpha) {
      // The next fade-in, whoever hands over to it, starts from black again.
      g.fade_a = 0;
      g.fade_b = 0;
      g.scene = kSceneTitleMenu;
    }
  }
  // Called every frame: the music mark keeps a tune that plays on (back from
  // the ranking or the config screen) from starting again.
  SwitchMusic(g, 0, g.assets.title_bgm);
}

void DrawTitleFade(const Game& g) {
  const Assets& a = g.assets;
  SetBlendMode(kBlendAlpha, g.fade_a);
  DrawImageAt(0, 0, a.title2_image, 1);
  SetBlendMode(kBlendNone, 0);
  SetBlendMode(kBlendAlpha, g.fade_b);
  DrawImageAt(0, 0, a.title_image, 1);
  DrawImageAt(0, kTitleLettersY, a.title_letters_image, 1);
  SetBlendMode(kBlendNone, 0);
}

void UpdateTitleMenu(Game& g) {
  int& cursor = g.title.menu_cursor;
  // The list does not wrap: at its ends a press moves nothing and plays nothing.
  if (KeyPressed(g, kKeyDown) && cursor < kLastMenuItem) {
    ++cursor;
    PlayEffect(g.assets.se_select);
  }
  if (KeyPressed(g, kKeyUp) && cursor > 0) {
    --cursor;
    PlayEffect(g.assets.se_select);
  }
  if (KeyPressed(g, kKeyReturn)) ChooseMenuItem(g);
}

void DrawTitleMenu(const Game& g) {
  const Assets& a = g.assets;
  const int cursor = g.title.menu_cursor;
  DrawImageAt(0, 0, a.title_image, 0);
  DrawImageAt(0, kTitleLettersY, a.title_letters_image, 1);
  SetBlendMode(kBlendAlpha, kTitleBandAlpha);
  DrawImageAt(kTitleBandX, kTitleBandY, a.line2_image, 0);
  SetBlendMode(kBlendNone, 0);

  // Only the selected word shows; the arrows say which way there is more.
  if (cursor >= 0 && cursor <= kLastMenuItem) {
    const MenuWord& word = g.title.menu_words[cursor];
    DrawSystemFont01Text(g, word.x, word.y, word.text);
  }
  if (cursor != 0) DrawImageAt(kTitleArrowX, kTitleUpArrowY, a.cursor_up_image, 1);
  if (cursor != kLastMenuItem) DrawImageAt(kTitleArrowX, kTitleDownArrowY, a.cursor_down_image, 1);

  DrawDetailPlusText(g, kTitleFooterX, kTitleFooterY, "achievement ratio_ ");
  DrawAchievementNumber(g, g.cleared_count * 100 / kClearFlagCount);
  DrawDetailPlusText(g, kRatioTailX, kTitleFooterY, ":100");
}
