#include "game/core/frame_loop.h"

#include "game/core/startup.h"
#include "game/data/data_files.h"
#include "kit/kit.h"

int UpdateKeyCounters(Game& g) {
  unsigned char keys[256] = {};
  ReadAllKeys(keys);
  for (int k = 0; k < 256; ++k) g.key_count[k] = keys[k] != 0 ? g.key_count[k] + 1 : 0;
  return 0;
}

void QuitGame(Game& g) {
  StopSoundVoices(g.assets.title_bgm);
  SetWindowCaption("NowSaving...");
  SaveClearFlagsFile(g);
  // Every data file is closed by the operation that opened it, so no stream
  // is left to close here.
  g.quit_requested = true;
}

bool RunFrame(Game& g) {
  if (PumpWindowMessages() != 0) return false;
  if (ClearScreen() != 0) return false;
  if (UpdateKeyCounters(g) != 0) return false;
  UpdateScene(g);
  if (g.quit_requested) return false;
  DrawScene(g);
  return PresentFrame() == 0;
}

int RunGame(Game& g) {
  if (!StartUpGame(g)) return 0;
  if (PresentFrame() == 0) {
    while (RunFrame(g)) {
    }
  }
  ShutdownKit();
  return 0;
}
