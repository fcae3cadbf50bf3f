#include "game/screens/memory_list.h"

#include "game/core/music.h"
#include "game/play/block_pictures.h"
#include "game/play/stage_start.h"
#include "game/screens/title_layout.h"
#include "game/text/bitmap_text.h"
#include "game/text/field_text.h"
#include "kit/kit.h"

namespace {

// The asteroid belt (flag 6) has no entry, so from mars on an entry's flag is
// one further along than its place in the list.
constexpr int kFirstEntryAfterTheBelt = 5;
// The earth's moon shows no sample block.
constexpr int kMoonEntry = 16;

constexpr int kSampleX = 210;
constexpr int kSampleY = 334;

int ClearFlagOfEntry(int entry) {
  return entry < kFirstEntryAfterTheBelt ? entry + 1 : entry + 2;
}

int ShownEntry(const Game& g) {
  const int cursor = g.memory.memory_cursor;
  return cursor >= 0 && cursor < kMemoryEntries ? cursor : 0;
}

// Returns true when a replay started.
bool StartReplay(Game& g) {
  const int entry = ShownEntry(g);
  if (!MemoryEntryCleared(g, entry)) return false;
  PlayEffect(g.assets.se_decide);
  SwitchMusic(g, g.assets.title_bgm, 0);
  StartMemoryStage(g, g.memory.memory_names[entry].value);
  g.scene = kScenePlay;
  g.memory_mode = 1;
  return true;
}

}  // namespace

bool MemoryEntryCleared(const Game& g, int entry) {
  if (entry < 0 || entry >= kMemoryEntries) return false;
  return g.clear_flags[ClearFlagOfEntry(entry)] == 1;
}

void UpdateMemoryList(Game& g) {
  // Called every frame: back from a replay given up with Q the title tune
  // starts again; otherwise it plays on from the menu.
  SwitchMusic(g, 0, g.assets.title_bgm);
  int& cursor = g.memory.memory_cursor;
  if (KeyPressed(g, kKeyDown)) {
    PlayEffect(g.assets.se_select);
    cursor = (ShownEntry(g) + 1) % kMemoryEntries;
  }
  if (KeyPressed(g, kKeyUp)) {
    PlayEffect(g.assets.se_select);
    cursor = (ShownEntry(g) + kMemoryEntries - 1) % kMemoryEntries;
  }
  // A Q in the frame that started a replay is ignored: the replay must not
  // run from the title menu with its stage half set up.
  if (KeyPressed(g, kKeyReturn) && StartReplay(g)) return;
  if (KeyPressed(g, kKeyQ)) {
    PlayEffect(g.assets.se_return);
    g.scene = kSceneTitleMenu;
  }
}

void DrawMemoryList(const Game& g) {
  const Assets& a = g.assets;
  const int entry = ShownEntry(g);
  const bool cleared = MemoryEntryCleared(g, entry);
  DrawImageAt(0, 0, a.title_image, 0);
  DrawImageAt(0, kTitleLettersY, a.title_letters_image, 1);
  SetBlendMode(kBlendAlpha, kTitleBandAlpha);
  DrawImageAt(kTitleBandX, kTitleBandY, a.line2_image, 0);
  SetBlendMode(kBlendNone, 0);

  const LabelRow& name =
      cleared ? g.memory.memory_names[entry] : g.memory.memory_hidden_names[entry];
  char label[sizeof name.label + 1];
  CopyFieldText(name.label, label);
  DrawSystemFont01Text(g, name.x, name.y, label);
  if (cleared && entry != kMoonEntry) {
    const int sample = MemorySamplePicture(g, entry);
    if (sample != kNoBlockPicture) DrawImageAt(kSampleX, kSampleY, sample, 1);
  }
  // The list wraps, so there is always more both ways.
  DrawImageAt(kTitleArrowX, kTitleUpArrowY, a.cursor_up_image, 1);
  DrawImageAt(kTitleArrowX, kTitleDownArrowY, a.cursor_down_image, 1);
  DrawDetailPlusText(g, kTitleFooterX, kTitleFooterY, "back main menu_ q key");
}
