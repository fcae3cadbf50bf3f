#include "game/core/startup.h"

#include "game/core/asset_catalogue.h"
#include "game/core/built_in_tables.h"
#include "game/core/music.h"
#include "game/core/settings.h"
#include "game/data/data_files.h"
#include "game/play/grid.h"
#include "kit/kit.h"

namespace {

constexpr int kIconResource = 101;

// The settings reach the sound levels, the ball's starting speed and the
// paddle's speed limit; every stage start takes the last two again.
void ApplySettings(Game& g) {
  ApplyVolumes(g);
  g.play.ball_speed = static_cast<float>(SpeedSetting(g));
  g.play.paddle_v_max = InertiaSetting(g);
}

}  // namespace

int CountClearedFlags(const Game& g) {
  int count = 0;
  for (int flag : g.clear_flags) count += flag == 1 ? 1 : 0;
  return count;
}

bool StartUpGame(Game& g) {
  SetWindowCaption("NowLoading...");
  SetWindowIconResource(kIconResource);
  ChangeWindowMode(1);
  if (InitializeKit() != 0) return false;
  SelectDrawTarget(kBackBuffer);

  // Loading and table building interleave in this order so that the title
  // and result tunes exist before the volumes are applied.
  LoadFirstPictures(g);
  BuildGridTables(g);
  LoadStartUpSounds(g);
  LoadSheetsAndLastPictures(g);
  FillBuiltInTables(g);

  LoadSettingsFile(g);
  ApplySettings(g);
  LoadClearFlagsFile(g);
  g.cleared_count = CountClearedFlags(g);

  SetWindowCaption("VIRELLO - The Solvenmar");
  g.scene = kSceneTitleFade;
  g.fade_a = 0;
  g.fade_b = 0;
  return true;
}
