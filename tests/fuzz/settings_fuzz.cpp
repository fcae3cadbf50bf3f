// The settings file as the game reads it at start-up, then used: the volumes it
// sets, and the config screen sliding in and drawing every row while each
// slider is stepped both ways, restored to the built-in values and saved.
#include "fuzz/fuzz_support.h"
#include "game/core/music.h"
#include "game/data/data_files.h"
#include "kit/kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game g;
  g = StartedFuzzGame();
  WriteFuzzFile(kSettingsFileName, data, size);
  LoadSettingsFile(g);
  ApplyVolumes(g);

  // One frame of the slide-in, then the board in place.
  g.scene = kSceneConfigSlideIn;
  g.fade_a = 0;
  g.fade_b = 2;
  RunFuzzFrame(g);
  RunFuzzFrame(g);
  // RIGHT on each row, then DOWN and LEFT together: every row is stepped both
  // ways and drawn with the band behind it.
  for (int row = 0; row < kSettingCount; ++row) {
    RunFuzzFrame(g, {kKeyRight});
    RunFuzzFrame(g, {kKeyDown, kKeyLeft});
  }
  RunFuzzFrame(g, {kKeyUp});
  RunFuzzFrame(g, {kKeyD});
  RunFuzzFrame(g, {kKeyReturn});
  ForgetKitLog();
  return 0;
}
