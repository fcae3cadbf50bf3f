// The title fade-in and the menu, run on the real frame loop with scripted keys;
// what they draw and play is read from the kit's journals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "distinct_handles.h"
#include "game/core/frame_loop.h"
#include "game/data/data_files.h"
#include "game/text/bitmap_text.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"
#include "support/journal.h"

namespace {

// The fade-in lasts 255 frames: frames 1 to 254 stay in kSceneTitleFade, and the update of the
// 255th frame moves to the menu. ReachMenu therefore runs exactly this many frames.
constexpr int kFadeFrames = 255;

// A started game whose journals hold nothing yet.
struct TitleRun {
  // Declared first, so it is constructed before the kit and the game and destroyed after them.
  ScratchDir dir;
  HeadlessKit kit;
  Game g{};

  // The journals are cleared after start-up and handle assignment, so nothing that loading drew or
  // played ever counts in FindDraw or CountSound.
  TitleRun() {
    StartGame(g);
    GiveDistinctHandles(g);
    ProbeClearJournals();
  }
  // Through the fade-in onto the menu.
  void ReachMenu() {
    // Input is scripted before it is consumed: Idle supplies kFadeFrames key-free frames, and
    // RunFrames then runs them.
    kit.Idle(kFadeFrames);
    ASSERT_TRUE(RunFrames(g, kFadeFrames));
    ASSERT_EQ(g.scene, kSceneTitleMenu);
    ProbeClearJournals();
  }
  // One frame holding `keys`.
  bool Frame(std::initializer_list<int> keys) {
    // Clearing first leaves the journals holding this one frame's calls. The result is RunFrames'
    // own, which turns false once the loop ends, as after choosing quit.
    ProbeClearJournals();
    kit.Hold(keys);
    return RunFrames(g, 1);
  }
};

TEST(TitleFade, RisesTwoAFrameFirstThenSecondAndEndsOnTheMenu) {
  TitleRun run;
  run.kit.Idle(kFadeFrames);
  for (int frame = 1; frame < kFadeFrames; ++frame) {
    ASSERT_TRUE(RunFrames(run.g, 1));
    // Worked: frame 100 gives fade_a 200 and fade_b 0; frame 128 gives fade_a 255 and fade_b 2;
    // frame 254 gives 255 and 254.
    const int expected_a = frame <= 127 ? 2 * frame : 255;
    const int expected_b = frame <= 127 ? 0 : 2 * (frame - 127);
    ASSERT_EQ(run.g.fade_a, expected_a) << "frame " << frame;
    ASSERT_EQ(run.g.fade_b, expected_b) << "frame " << frame;
    ASSERT_EQ(run.g.scene, kSceneTitleFade) << "frame " << frame;
  }
  // Frame 255 leaves the fade: the scene becomes the menu and both fades are reset to 0.
  ASSERT_TRUE(RunFrames(run.g, 1));
  EXPECT_EQ(run.g.scene, kSceneTitleMenu);
  EXPECT_EQ(run.g.fade_a, 0);
  EXPECT_EQ(run.g.fade_b, 0);
}

TEST(TitleFade, DrawsEachPictureAtItsOwnAlpha) {
  TitleRun run;
  run.kit.Idle(130);
  ASSERT_TRUE(RunFrames(run.g, 130));  // fade_a 255, fade_b 6
  const Assets& a = run.g.assets;
  // These first lookups only show that all three pictures are drawn by frame 130. They are looked
  // up again after the clear, so the checks below read frame 131's calls.
  const DrawCall* first = FindDraw(a.title2_image);
  const DrawCall* title = FindDraw(a.title_image);
  const DrawCall* letters = FindDraw(a.title_letters_image);
  ASSERT_TRUE(first && title && letters);
  ProbeClearJournals();
  run.kit.Idle(1);
  ASSERT_TRUE(RunFrames(run.g, 1));  // frame 131: fade_b 8
  first = FindDraw(a.title2_image);
  title = FindDraw(a.title_image);
  letters = FindDraw(a.title_letters_image);
  ASSERT_TRUE(first && title && letters);
  // The first picture is fully opaque at fade_a 255, while the title and its letters share fade_b.
  EXPECT_EQ(first->blend_mode, kBlendAlpha);
  EXPECT_EQ(first->blend_param, 255);
  EXPECT_EQ(title->blend_param, 8);
  EXPECT_EQ(letters->blend_param, 8);
  EXPECT_EQ(letters->y, 60);
  EXPECT_EQ(title->use_alpha, 1);
  // The frame's last call must switch blending back to none, so that later drawing is not faded.
  EXPECT_EQ(ProbeDrawJournal().back().op, DrawOp::Blend) << "blending is left off";
  EXPECT_EQ(ProbeDrawJournal().back().blend_mode, kBlendNone);
}

// The frame whose update ends the fade-in already draws the menu: the scene is
// read again between the update and the drawing.
TEST(TitleFade, TheFrameThatSelectsTheMenuDrawsTheMenu) {
  TitleRun run;
  run.kit.Idle(kFadeFrames);
  // The first 254 frames keep the fade scene. The journals are then cleared so only the 255th
  // frame's draws are read.
  ASSERT_TRUE(RunFrames(run.g, kFadeFrames - 1));
  ProbeClearJournals();
  ASSERT_TRUE(RunFrames(run.g, 1));
  ASSERT_EQ(run.g.scene, kSceneTitleMenu);
  const Assets& a = run.g.assets;
  EXPECT_EQ(FindDraw(a.title2_image), nullptr) << "no fade-in picture in the menu's frame";
  const DrawCall* title = FindDraw(a.title_image);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->use_alpha, 0) << "the menu draws the title picture opaque";
  EXPECT_EQ(title->blend_mode, kBlendNone);
  EXPECT_NE(FindDraw(a.line2_image), nullptr);
}

TEST(TitleFade, KeysDoNothingAndAReturnHeldIntoTheMenuWaitsForANewPress) {
  TitleRun run;
  // Return and Down stay held through all 255 fade frames and 5 menu frames. Neither key moves the
  // cursor or plays a sound, because only a new press counts.
  run.kit.Hold({kKeyReturn, kKeyDown}, kFadeFrames + 5);
  ASSERT_TRUE(RunFrames(run.g, kFadeFrames + 5));
  EXPECT_EQ(run.g.scene, kSceneTitleMenu);
  EXPECT_EQ(run.g.title.menu_cursor, 0);
  EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.se_select), 0);
  EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.se_decide), 0);
  // A frame with no keys releases Return, so the next frame's Return is a fresh press that starts
  // the story.
  ASSERT_TRUE(run.Frame({}));
  ASSERT_TRUE(run.Frame({kKeyReturn}));
  EXPECT_EQ(run.g.scene, kSceneStory);
}

// Keys of one frame; scan code 0 is no key the game reads.
struct CursorCase {
  // Each row gives a label, the cursor set before the frame, the two keys held in it, the cursor
  // expected after it, and how many se_select sounds should start: one per actual move, none when
  // an end stops the cursor.
  const char* what;
  int cursor_before;
  int first_key;
  int second_key;
  int cursor_after;
  int select_effects;
};

TEST(TitleMenu, TheCursorStopsAtItsEndsAndDownActsBeforeUp) {
  // The down-and-up rows fix the order. On start, Down first moves 0 to 1 and Up moves it back,
  // with two effects; if Up came first it would stop at 0 and Down would end on 1. On quit, Down
  // is stopped at 4 and only Up moves.
  const CursorCase cases[] = {
      {"down from start", 0, kKeyDown, 0, 1, 1},
      {"up from start stays", 0, kKeyUp, 0, 0, 0},
      {"down from quit stays", 4, kKeyDown, 0, 4, 0},
      {"up from quit", 4, kKeyUp, 0, 3, 1},
      {"down and up on start: there and back", 0, kKeyDown, kKeyUp, 0, 2},
      {"down and up on quit: only up moves", 4, kKeyDown, kKeyUp, 3, 1},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh run per case keeps the cursor, scene and journals from carrying over between rows.
    TitleRun run;
    run.ReachMenu();
    run.g.title.menu_cursor = c.cursor_before;
    ASSERT_TRUE(run.Frame({c.first_key, c.second_key}));
    EXPECT_EQ(run.g.title.menu_cursor, c.cursor_after);
    EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.se_select), c.select_effects);
    EXPECT_EQ(run.g.scene, kSceneTitleMenu);
  }
}

TEST(TitleMenu, ReturnWithDownActsOnTheItemBelow) {
  TitleRun run;
  run.ReachMenu();
  // Down is handled before Return in the same frame, so Return acts on item 1 and opens the
  // ranking fade.
  ASSERT_TRUE(run.Frame({kKeyDown, kKeyReturn}));
  EXPECT_EQ(run.g.title.menu_cursor, 1);
  EXPECT_EQ(run.g.scene, kSceneRankingFade);
}

TEST(TitleMenu, StartSetsUpANewGameAndShowsTheOpeningInTheSameFrame) {
  TitleRun run;
  run.ReachMenu();
  ASSERT_EQ(run.g.bgm_playing, 1);
  // Stale values are planted so the checks below show Start resetting them.
  run.g.score = 4321;
  run.g.retry_count = 12;
  run.g.story_part = 3;
  ASSERT_TRUE(run.Frame({kKeyReturn}));
  const Game& g = run.g;
  EXPECT_EQ(g.scene, kSceneStory);
  EXPECT_EQ(g.story_part, 0);
  EXPECT_EQ(g.stage_no, 1);
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.retry_count, 0);
  // The flag drops to 0 because the title tune is stopped and the stage tune has not started yet.
  EXPECT_EQ(g.bgm_playing, 0);
  EXPECT_EQ(g.play.cells[1], 2) << "pluto's layout is in the grid";
  EXPECT_EQ(g.play.paddle_w, 50);
  EXPECT_EQ(CountSound(SoundOp::Start, g.assets.se_decide), 1);
  EXPECT_EQ(CountSound(SoundOp::Stop, g.assets.title_bgm), 1);
  EXPECT_EQ(CountSound(SoundOp::Start, g.assets.stage_bgm[0]), 0) << "pluto's tune waits";
  EXPECT_NE(FindDraw(g.assets.story_window_image), nullptr) << "the story draws in this frame";
  const DrawCall* picture = FindDraw(g.assets.opening_frames[0]);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->blend_param, 0) << "the first page starts faded out";
}

struct HandOverCase {
  int item;
  int scene;
  int fade_a;
  int fade_b;
};

TEST(TitleMenu, RankingConfigAndMemoryHandOverWithTheirStartingFades) {
  // Config starts with fade_b 255, while ranking starts from 0 and 0; the memory list's fades are
  // not checked.
  const HandOverCase cases[] = {
      {1, kSceneRankingFade, 0, 0}, {2, kSceneConfigSlideIn, 0, 255}, {3, kSceneMemoryList, 0, 0}};
  for (const HandOverCase& c : cases) {
    SCOPED_TRACE(c.item);
    TitleRun run;
    run.ReachMenu();
    run.g.title.menu_cursor = c.item;
    run.g.fade_a = 77;  // stale values must not leak into the next screen
    run.g.fade_b = 77;
    ASSERT_TRUE(run.Frame({kKeyReturn}));
    EXPECT_EQ(run.g.scene, c.scene);
    if (c.scene != kSceneMemoryList) {
      EXPECT_EQ(run.g.fade_a, c.fade_a);
      EXPECT_EQ(run.g.fade_b, c.fade_b);
    }
    EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.se_decide), 1);
    EXPECT_EQ(CountSound(SoundOp::Stop, run.g.assets.title_bgm), 0) << "the title tune plays on";
    EXPECT_EQ(run.g.bgm_playing, 1);
  }
}

TEST(TitleMenu, RankingReadsTheRankingFile) {
  TitleRun run;
  Game stored{};
  stored.ranking[0].score = 98765;
  std::snprintf(stored.ranking[0].name, sizeof stored.ranking[0].name, "zed");
  // The ranking is saved after StartGame has run, so the values checked below come from the read
  // made when ranking is chosen.
  SaveRankingFile(stored);
  run.ReachMenu();
  run.g.title.menu_cursor = 1;
  ASSERT_TRUE(run.Frame({kKeyReturn}));
  EXPECT_EQ(run.g.ranking[0].score, 98765);
  EXPECT_STREQ(run.g.ranking[0].name, "zed");
}

// A damaged ranking whose scores are all below 0: a game that ended with 0 points
// still makes no entry, and leaving writes nothing.
TEST(TitleMenu, RankingOfNegativeScoresAsksNoNameForAScoreOf0) {
  TitleRun run;
  Game stored{};
  for (int row = 0; row < kRankingRows; ++row) {
    stored.ranking[row].x = 60;
    // Row 0 gets -1, row 1 gets -1001, and so on, so a score of 0 lies above every stored row.
    stored.ranking[row].score = -1 - 1000 * row;
  }
  SaveRankingFile(stored);
  // The file's bytes are kept to show later that leaving the ranking rewrote nothing.
  const std::vector<unsigned char> file = ReadFileBytes(kRankingFileName);
  run.ReachMenu();
  ASSERT_EQ(run.g.score, 0);
  run.g.title.menu_cursor = 1;
  ASSERT_TRUE(run.Frame({kKeyReturn}));
  // 212 more frames carry the ranking fade through to the ranking scene itself.
  run.kit.Idle(212);
  ASSERT_TRUE(RunFrames(run.g, 212));
  ASSERT_EQ(run.g.scene, kSceneRanking);
  EXPECT_EQ(run.g.rank.new_entry_pending, 0);
  ASSERT_TRUE(run.Frame({kKeyReturn}));
  EXPECT_EQ(run.g.scene, kSceneTitleFade) << "RETURN leaves: no name is asked for";
  EXPECT_EQ(ReadFileBytes(kRankingFileName), file);
}

TEST(TitleMenu, QuitWritesTheClearFlagsSilentlyAndEndsTheLoop) {
  TitleRun run;
  // This is set before ReachMenu. The expected file below puts this flag at byte 12 of 80, which
  // is four bytes per flag.
  run.g.clear_flags[3] = 1;
  run.ReachMenu();
  run.g.title.menu_cursor = 4;
  // Frame returns false because quitting ends the loop.
  EXPECT_FALSE(run.Frame({kKeyReturn}));
  std::vector<unsigned char> expected(80, 0);
  expected[12] = 1;
  EXPECT_EQ(ReadFileBytes(kClearFlagsFileName), expected);
  EXPECT_EQ(CountSound(SoundOp::Stop, run.g.assets.title_bgm), 1);
  EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.se_decide), 0);
  // Every call left in the journal is a clear, so the quitting frame draws no picture.
  for (const DrawCall& c : ProbeDrawJournal()) {
    EXPECT_EQ(c.op, DrawOp::Clear) << "nothing is drawn after quitting";
  }
}

// The selected word alone, the arrows that say which way there is more.
TEST(TitleMenu, DrawsOnlyTheSelectedWordAndTheArrowsThatApply) {
  TitleRun run;
  run.ReachMenu();
  const Assets& a = run.g.assets;
  // The five items run from 0, start, to 4, quit.
  for (int cursor = 0; cursor < 5; ++cursor) {
    SCOPED_TRACE(cursor);
    run.g.title.menu_cursor = cursor;
    ASSERT_TRUE(run.Frame({}));
    const MenuWord& word = run.g.title.menu_words[cursor];
    const DrawCall* first_glyph = nullptr;
    int glyphs_at_menu_row = 0;
    for (const DrawCall& c : ProbeDrawJournal()) {
      // The selected word's glyphs are the At draws on row y 330, skipping the line2 band.
      if (c.op != DrawOp::At || c.y != 330 || c.handle == a.line2_image) continue;
      if (first_glyph == nullptr) first_glyph = &c;
      ++glyphs_at_menu_row;
    }
    ASSERT_NE(first_glyph, nullptr);
    EXPECT_EQ(first_glyph->x, word.x);
    EXPECT_EQ(first_glyph->handle, a.font_sys1[SystemGlyphMap(word.text[0])]);
    // Exactly one draw per character shows that only the selected word is drawn and the other four
    // are not.
    EXPECT_EQ(glyphs_at_menu_row, static_cast<int>(std::strlen(word.text)));
    // The up arrow appears unless the cursor is on the first item; the down arrow appears unless
    // it is on the last.
    EXPECT_EQ(FindDraw(a.cursor_up_image) != nullptr, cursor != 0);
    EXPECT_EQ(FindDraw(a.cursor_down_image) != nullptr, cursor != 4);
    const DrawCall* band = FindDraw(a.line2_image);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->x, -180);
    EXPECT_EQ(band->blend_param, 120);
  }
}

// The digits of the ratio, units first, as the achievement number draws them.
std::vector<int> RatioDigits(const Game& g) {
  std::vector<int> digits;
  for (const DrawCall& c : ProbeDrawJournal()) {
    // Digits sit on row y 460 between x 200 and 220. Handles 35 to 44 of font_detail_plus are
    // mapped to digits 0 to 9.
    if (c.op != DrawOp::At || c.y != 460 || c.x < 200 || c.x > 220) continue;
    for (int d = 0; d < 10; ++d) {
      if (c.handle == g.assets.font_detail_plus[35 + d]) digits.push_back(d);
    }
  }
  return digits;
}

TEST(TitleMenu, TheAchievementRatioIsFivePercentPerClearedFlag) {
  struct RatioCase {
    int cleared;
    std::vector<int> units_first;
  };
  // Worked: 13 flags give 65 percent, read units first as 5, 6; 20 flags give 100, read as 0, 0,
  // 1.
  const RatioCase cases[] = {{0, {0}}, {1, {5}}, {13, {5, 6}}, {20, {0, 0, 1}}};
  // One run serves every case: Frame clears the journals each time, so each case reads only its
  // own frame.
  TitleRun run;
  run.ReachMenu();
  for (const RatioCase& c : cases) {
    SCOPED_TRACE(c.cleared);
    run.g.cleared_count = c.cleared;
    ASSERT_TRUE(run.Frame({}));
    EXPECT_EQ(RatioDigits(run.g), c.units_first);
  }
}

}  // namespace
