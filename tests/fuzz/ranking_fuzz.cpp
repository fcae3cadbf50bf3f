// The ranking file as the game reads it, then used: the table drawn where its
// rows say, a new score sorted in after the fade-in, a name typed and
// confirmed on the new row, and the file written back on the way out.
#include "fuzz/fuzz_support.h"
#include "game/data/data_files.h"
#include "kit/kit.h"

namespace {

// After the last planet the table shows its other heading and pictures.
constexpr int kPastTheSun = 12;
// Enough to enter the built-in table; a file of higher scores leaves it out.
constexpr int kNewScore = 30000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game g;
  g = StartedFuzzGame();
  WriteFuzzFile(kRankingFileName, data, size);
  LoadRankingFile(g);

  // The table as read, rows where the file puts them.
  g.scene = kSceneRanking;
  RunFuzzFrame(g);

  // The last frame of the fade-in, which sorts the new score in.
  g.score = kNewScore;
  g.stage_no = size % 2 == 0 ? 5 : kPastTheSun;
  g.scene = kSceneRankingFade;
  g.fade_a = 255;
  g.fade_b = 252;
  RunFuzzFrame(g);
  RunFuzzFrame(g, {kKeyReturn});
  const int name_keys[][2] = {{kKeyDown, 0},       {kKeyRight, 0}, {kKeyUp, 0},
                              {kKeyUp, kKeyRight}, {kKeyLeft, 0},  {kKeyDown, 0}};
  for (const auto& keys : name_keys) {
    RunFuzzFrame(g);
    RunFuzzFrame(g, {keys[0], keys[1]});
  }
  RunFuzzFrame(g);
  RunFuzzFrame(g, {kKeyReturn});
  RunFuzzFrame(g);
  RunFuzzFrame(g, {kKeyReturn});
  ForgetKitLog();
  return 0;
}
