// The memory list run on the real frame loop with scripted keys: the wrapping
// cursor, hidden names and sample pictures by clear flag, the start of a
// replay and the way back to the menu.
#include "game/screens/memory_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "distinct_handles.h"
#include "game/core/frame_loop.h"
#include "game/play/block_pictures.h"
#include "game/text/bitmap_text.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"
#include "support/journal.h"

namespace {

constexpr int kNoKey = 0;

// The text drawn in the band at y 330 with the first system sheet, read back
// from the glyph cells ("?" is cell 27).
std::string ShownName(const Game& g) {
  const char cells[] = "abcdefghijklmnopqrstuvwxyz!?.,_\":;/0123456789";
  std::string text;
  for (const DrawCall& c : ProbeDrawJournal()) {
    if (c.op != DrawOp::At || c.y != 330) continue;
    for (int cell = 0; cell < kUnmappedGlyphCell; ++cell) {
      if (c.handle == g.assets.font_sys1[cell]) text += cells[cell];
    }
  }
  return text;
}

// A started game on the memory list, reached from the menu with the title tune playing.
struct MemoryRun {
  ScratchDir dir;
  HeadlessKit kit;
  Game g{};

  MemoryRun() {
    StartGame(g);
    GiveDistinctHandles(g);
    kit.Idle(255);
    EXPECT_TRUE(RunFrames(g, 255));
    g.title.menu_cursor = 3;
    Frame({kKeyReturn});
    EXPECT_EQ(g.scene, kSceneMemoryList);
    Frame({});
  }
  void Frame(std::initializer_list<int> keys) {
    ProbeClearJournals();
    kit.Hold(keys);
    ASSERT_TRUE(RunFrames(g, 1));
  }
};

TEST(MemoryList, TheCursorWrapsAtBothEnds) {
  struct WrapCase {
    int before;
    int first_key;
    int second_key;
    int after;
    int selects;
  };
  const WrapCase cases[] = {
      {0, kKeyUp, kNoKey, 16, 1}, {16, kKeyDown, kNoKey, 0, 1}, {3, kKeyDown, kNoKey, 4, 1},
      {3, kKeyUp, kNoKey, 2, 1},  {0, kKeyDown, kKeyUp, 0, 2},  {16, kKeyDown, kKeyUp, 16, 2},
  };
  MemoryRun run;
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " " << c.first_key << " " << c.second_key);
    run.g.memory.memory_cursor = c.before;
    run.Frame({c.first_key, c.second_key});
    EXPECT_EQ(run.g.memory.memory_cursor, c.after);
    EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.se_select), c.selects);
    EXPECT_EQ(run.g.scene, kSceneMemoryList);
    run.Frame({});
  }
}

// Which flag clears which entry: the asteroid belt's flag 6 is skipped, and
// only a flag holding exactly 1 counts.
TEST(MemoryList, ClearedEntriesShowTheirNameAndSampleOthersTheirHiddenName) {
  struct ShowCase {
    int entry;
    int flag;
    int flag_value;
    const char* shown;
    bool sample;
  };
  const ShowCase cases[] = {
      {0, 1, 1, "pluto", true},    {0, 1, 0, "p????", false},    {0, 1, 2, "p????", false},
      {4, 5, 1, "jupiter", true},  {5, 6, 1, "m???", false},     {5, 7, 1, "mars", true},
      {9, 11, 1, "sun", true},     {9, 11, 0, "???", false},     {10, 12, 1, "moons1", true},
      {15, 17, 1, "moons6", true}, {15, 17, 0, "?????6", false}, {16, 18, 1, "moon", false},
      {16, 18, 0, "????", false},  {7, 0, 1, "?????", false},    {8, 19, 1, "???????", false},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "entry " << c.entry << " flag " << c.flag << "=" << c.flag_value);
    MemoryRun run;
    run.g.memory.memory_cursor = c.entry;
    run.g.clear_flags[c.flag] = c.flag_value;
    run.Frame({});
    EXPECT_EQ(ShownName(run.g), c.shown);
    const int sample = MemorySamplePicture(run.g, c.entry);
    const DrawCall* drawn = sample != kNoBlockPicture ? FindDraw(sample) : nullptr;
    EXPECT_EQ(drawn != nullptr, c.sample);
    if (drawn != nullptr) {
      EXPECT_EQ(drawn->x, 210);
      EXPECT_EQ(drawn->y, 334);
      EXPECT_EQ(drawn->use_alpha, 1);
    }
    const DrawCall* up = FindDraw(run.g.assets.cursor_up_image);
    const DrawCall* down = FindDraw(run.g.assets.cursor_down_image);
    ASSERT_TRUE(up && down) << "both arrows, always";
    EXPECT_EQ(up->y, 315);
    EXPECT_EQ(down->y, 364);
  }
}

TEST(MemoryList, ReturnOnAnEntryNotYetClearedDoesNothing) {
  MemoryRun run;
  run.g.clear_flags[6] = 1;  // the asteroid belt's flag opens nothing
  for (int entry = 0; entry < kMemoryEntries; ++entry) {
    SCOPED_TRACE(entry);
    run.g.memory.memory_cursor = entry;
    run.Frame({kKeyReturn});
    EXPECT_EQ(run.g.scene, kSceneMemoryList);
    EXPECT_EQ(run.g.memory_mode, 0);
    EXPECT_TRUE(ProbeSoundJournal().empty());
    run.Frame({});
  }
}

struct ReplayCase {
  int entry;
  int flag;
  int stage;
  int also_held;
  int entry_after;
};

// RETURN acts on the entry a key of the same frame moved to; a Q in that frame
// is ignored, so the replay is not left half set up behind the menu.
TEST(MemoryList, ReturnStartsTheShownStageAsAReplayAndIgnoresQ) {
  const ReplayCase cases[] = {
      {0, 1, 1, kNoKey, 0},    {5, 7, 7, kKeyQ, 5},    {10, 12, 21, kNoKey, 10},
      {16, 18, 28, kKeyQ, 16}, {3, 5, 5, kKeyDown, 4}, {0, 18, 28, kKeyUp, 16},
  };
  for (const ReplayCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry " << c.entry << " key " << c.also_held);
    MemoryRun run;
    ASSERT_EQ(run.g.bgm_playing, 1);
    run.g.memory.memory_cursor = c.entry;
    run.g.clear_flags[c.flag] = 1;
    run.g.score = 777;
    run.Frame({kKeyReturn, c.also_held});
    const Game& g = run.g;
    EXPECT_EQ(g.memory.memory_cursor, c.entry_after);
    EXPECT_EQ(g.scene, kScenePlay);
    EXPECT_EQ(g.memory_mode, 1);
    EXPECT_EQ(g.stage_no, c.stage);
    EXPECT_EQ(g.score, 0) << "a replay starts from a fresh game state";
    EXPECT_EQ(g.bgm_playing, 0);
    EXPECT_EQ(CountSound(SoundOp::Stop, g.assets.title_bgm), 1);
    EXPECT_EQ(CountSound(SoundOp::Start, g.assets.se_decide), 1);
    EXPECT_EQ(CountSound(SoundOp::Start, g.assets.se_return), 0);
  }
}

TEST(MemoryList, QGoesBackToTheMenuAtOnce) {
  MemoryRun run;
  run.g.memory.memory_cursor = 6;
  run.Frame({kKeyQ});
  EXPECT_EQ(run.g.scene, kSceneTitleMenu);
  EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.se_return), 1);
  EXPECT_EQ(CountSound(SoundOp::Stop, run.g.assets.title_bgm), 0) << "the title tune plays on";
  EXPECT_NE(FindDraw(run.g.assets.title_letters_image), nullptr) << "the menu draws this frame";
  EXPECT_EQ(run.g.memory.memory_cursor, 6) << "kept for the next visit";
  run.Frame({});
  run.g.title.menu_cursor = 3;
  run.Frame({kKeyReturn});
  run.Frame({});
  EXPECT_EQ(ShownName(run.g), "e????") << "the list reopens on the entry shown last";
}

// Back from a replay given up with Q, the stage tune has been stopped and the
// list starts the title tune again from its beginning, once.
TEST(MemoryList, StartsTheTitleTuneWhenNoMusicPlays) {
  MemoryRun run;
  run.g.bgm_playing = 0;
  run.Frame({});
  EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.title_bgm), 1);
  EXPECT_EQ(run.g.bgm_playing, 1);
  run.Frame({});
  EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.title_bgm), 0);
}

TEST(MemoryList, DrawsTheBandAndTheHelpLineOverTheTitle) {
  MemoryRun run;
  const Assets& a = run.g.assets;
  const DrawCall* title = FindDraw(a.title_image);
  const DrawCall* band = FindDraw(a.line2_image);
  ASSERT_TRUE(title && band);
  EXPECT_EQ(title->use_alpha, 0);
  EXPECT_EQ(band->x, -180);
  EXPECT_EQ(band->y, 330);
  EXPECT_EQ(band->blend_param, 120);
  const DrawCall* help = nullptr;
  for (const DrawCall& c : ProbeDrawJournal()) {
    if (c.op == DrawOp::At && c.y == 460 && !help) help = &c;
  }
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->x, 20);
  EXPECT_EQ(help->handle, a.font_detail_plus[DetailGlyphMap('b')]);
  EXPECT_EQ(ShownName(run.g), "p????") << "with no flag set";
}

}  // namespace
