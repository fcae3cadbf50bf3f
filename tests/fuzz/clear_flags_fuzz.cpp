// The clear flags file as the game reads it at start-up, then used: the title
// menu's achievement ratio and every entry of the memory list.
#include "fuzz/fuzz_support.h"
#include "game/core/startup.h"
#include "game/data/data_files.h"
#include "game/screens/memory_list.h"
#include "kit/kit.h"

namespace {

// The title menu's fourth item opens the memory list.
constexpr int kMemoryMenuItem = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game g;
  g = StartedFuzzGame();
  WriteFuzzFile(kClearFlagsFileName, data, size);
  LoadClearFlagsFile(g);
  g.cleared_count = CountClearedFlags(g);

  g.scene = kSceneTitleMenu;
  g.title.menu_cursor = kMemoryMenuItem;
  RunFuzzFrame(g);
  RunFuzzFrame(g, {kKeyReturn});
  // Each entry is drawn once as DOWN walks the whole list (RETURN is never
  // pressed there: a replay would load its stage's tune anew for every input).
  for (int entry = 0; entry < kMemoryEntries; ++entry) {
    RunFuzzFrame(g);
    RunFuzzFrame(g, {kKeyDown});
  }
  RunFuzzFrame(g, {kKeyQ});
  ForgetKitLog();
  return 0;
}
