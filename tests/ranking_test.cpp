// The ranking: its fade-in, the sort that places a new score, the name input
// and the file written on leaving, run on the real frame loop with scripted
// keys; what is drawn and played is read from the kit's journals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "distinct_handles.h"
#include "game/core/frame_loop.h"
#include "game/data/data_files.h"
#include "game/screens/ranking_table.h"
#include "game/text/bitmap_text.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"
#include "support/game_fixture.h"
#include "support/journal.h"

namespace {

// 127 frames raise fade_a to 254, 84 more raise fade_b to 252, the next ends it.
constexpr int kFadeFrames = 212;
// Only the first five of the kRankingRows table rows are ever drawn. The sixth row, at y 440,
// never shows on screen.
constexpr int kShownRows = 5;

// The letters drawn with the first system sheet on a row from x on, read back
// from their cells ("" for a row that shows none).
std::string GlyphsAt(const Game& g, int x, int y) {
  std::string text;
  for (const DrawCall& c : ProbeDrawJournal()) {
    // Only draws placed at a point on exactly this row count, and only those at or right of x.
    // Passing the name column's x drops whatever the row draws further left.
    if (c.op != DrawOp::At || c.y != y || c.x < x) continue;
    // A handle that matches none of the mapped first-sheet cells adds nothing. So blanks, and
    // anything drawn from another sheet, are left out of the text. Letters come out in journal
    // order.
    for (int cell = 0; cell < kUnmappedGlyphCell; ++cell) {
      if (c.handle == g.assets.font_sys1[cell]) text += kNameAlphabet[cell];
    }
  }
  return text;
}

// The ranking file as a table, undoing its line-end form.
std::vector<RankEntry> StoredRanking() {
  const std::vector<unsigned char> stored = ReadFileBytes(kRankingFileName);
  std::vector<RankEntry> rows(kRankingRows);
  // The decoded bytes fill exactly kRankingRows records. A table holding no 0x0A byte is stored at
  // its own size, as the return test checks.
  DecodeLineEnds(stored.data(), stored.size(), reinterpret_cast<unsigned char*>(rows.data()),
                 sizeof(RankEntry) * kRankingRows);
  return rows;
}

std::vector<std::string> Names(const RankEntry* rows) {
  std::vector<std::string> names;
  // Each name is read as a C string, up to its first zero.
  for (int row = 0; row < kRankingRows; ++row) names.emplace_back(rows[row].name);
  return names;
}

// A started game with the built-in ranking and no ranking file.
struct RankingRun {
  ScratchDir dir;
  HeadlessKit kit;
  Game g{};

  // With real_assets the scratch folder gets the generated assets. Otherwise every asset is given
  // its own handle, so FindDraw and CountSound can tell them apart.
  explicit RankingRun(bool real_assets = false) {
    if (real_assets) dir.LinkGeneratedAssets();
    StartGame(g);
    if (!real_assets) GiveDistinctHandles(g);
    // This drops the draws and sounds of start-up, so only what the test runs is read back.
    ProbeClearJournals();
  }
  // The way a game hands over to the ranking, then through the whole fade-in.
  void EnterRanking(int score, int stage_no = 5) {
    g.score = score;
    g.stage_no = stage_no;
    // Both fade counters start from 0, as a game hands over. The kFadeFrames frames then reach the
    // table exactly.
    g.fade_a = 0;
    g.fade_b = 0;
    g.scene = kSceneRankingFade;
    // The kit is scripted for as many frames as RunFrames then runs, so every frame has its input.
    kit.Idle(kFadeFrames);
    ASSERT_TRUE(RunFrames(g, kFadeFrames));
    ASSERT_EQ(g.scene, kSceneRanking);
  }
  // From the table with a pending record into the name input.
  void BeginNameInput(int score) {
    EnterRanking(score);
    ASSERT_EQ(g.rank.new_entry_pending, 1);
    Frame({kKeyReturn});
    // The empty frame lets go of RETURN, so a later RETURN is a new press. A key still held from
    // the frame before does nothing, as the return test shows.
    Frame({});
    ASSERT_EQ(g.scene, kSceneNameInput);
  }
  void Frame(std::initializer_list<int> keys) {
    // Each frame starts from empty journals, so FindDraw and the journal reads see only this
    // frame's calls.
    ProbeClearJournals();
    kit.Hold(keys);
    ASSERT_TRUE(RunFrames(g, 1));
  }
};

TEST(RankingFade, RisesFrameByFrameThenShowsTheTableInItsLastFrame) {
  RankingRun run;
  run.g.scene = kSceneRankingFade;
  run.g.clear_flags[2] = 1;
  run.g.clear_flags[9] = 1;
  run.g.clear_flags[10] = 7;  // a damaged value does not count
  run.kit.Idle(kFadeFrames);
  for (int frame = 1; frame < kFadeFrames; ++frame) {
    ASSERT_TRUE(RunFrames(run.g, 1));
    // Worked numbers: at frame 127 fade_a is 254 and fade_b is 0. At frame 128 fade_a is 255 and
    // fade_b is 3. At frame 211 fade_b is 3 × 84 = 252.
    ASSERT_EQ(run.g.fade_a, frame <= 127 ? 2 * frame : 255) << "frame " << frame;
    ASSERT_EQ(run.g.fade_b, frame <= 127 ? 0 : 3 * (frame - 127)) << "frame " << frame;
    ASSERT_EQ(run.g.scene, kSceneRankingFade) << "frame " << frame;
    ASSERT_EQ(run.g.cleared_count, 0) << "counted only at the end";
  }
  // Only the last fade frame's draws are kept, to show that this same frame already draws the
  // table.
  ProbeClearJournals();
  ASSERT_TRUE(RunFrames(run.g, 1));
  EXPECT_EQ(run.g.scene, kSceneRanking);
  EXPECT_EQ(run.g.fade_a, 0);
  EXPECT_EQ(run.g.fade_b, 0);
  // Only the two flags equal to 1 are counted. The 7 is not.
  EXPECT_EQ(run.g.cleared_count, 2);
  EXPECT_EQ(run.g.rank.new_entry_pending, 0) << "a score of 0 makes no entry";
  EXPECT_NE(FindDraw(run.g.assets.line_image), nullptr) << "this frame draws the table";
  EXPECT_EQ(FindDraw(run.g.assets.result_image), nullptr);
}

TEST(RankingFade, DrawsEachPictureAtItsAlphaAndTheCongPairAfterTheSun) {
  for (int stage : {5, 12}) {
    SCOPED_TRACE(stage);
    RankingRun run;
    run.g.stage_no = stage;
    run.g.scene = kSceneRankingFade;
    run.g.fade_a = 200;
    run.g.fade_b = 0;
    run.kit.Idle(1);
    ASSERT_TRUE(RunFrames(run.g, 1));
    const Assets& a = run.g.assets;
    // Stage 12 draws the cong pair and every other stage the result pair. The pair of the other
    // kind must not be drawn at all.
    const DrawCall* first = FindDraw(stage == 12 ? a.cong_image : a.result_image);
    const DrawCall* second = FindDraw(stage == 12 ? a.cong2_image : a.result2_image);
    ASSERT_TRUE(first && second);
    // The picture is drawn at fade_a after this frame's step of 2: 200 + 2 = 202. The second
    // picture follows fade_b, still 0.
    EXPECT_EQ(first->blend_param, 202);
    EXPECT_EQ(second->blend_param, 0);
    EXPECT_EQ(first->use_alpha, 1);
    EXPECT_EQ(FindDraw(stage == 12 ? a.result_image : a.cong_image), nullptr);
  }
}

// The new record is carried through the sort; a record of equal score that
// was there first stays above it.
TEST(RankingSort, ANewScoreTakesItsPlaceBelowEqualScores) {
  // score is entered through the fade. entered and row give the expected new_entry_pending and
  // landing row. names is the whole table afterwards.
  struct SortCase {
    const char* what;
    int score;
    bool entered;
    int row;
    std::vector<std::string> names;
  };
  // These cases imply the built-in table's scores: row 2 holds 22000 and row 4 holds 13000. A
  // score equal to row 4's leaves the sixth row empty and pending at 0. The new record enters with
  // the name "a".
  const SortCase cases[] = {
      {"equal to row 4 makes no entry",
       13000,
       false,
       0,
       {"q.v.t", "tolveri", "mervan", "ostrivane", "dorcast", ""}},
      {"one point more takes row 4",
       13001,
       true,
       4,
       {"q.v.t", "tolveri", "mervan", "ostrivane", "a", "dorcast"}},
      {"equal to row 2 lands below it",
       22000,
       true,
       3,
       {"q.v.t", "tolveri", "mervan", "a", "ostrivane", "dorcast"}},
      {"a new best", 99999, true, 0, {"a", "q.v.t", "tolveri", "mervan", "ostrivane", "dorcast"}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.what);
    RankingRun run;
    run.EnterRanking(c.score);
    EXPECT_EQ(run.g.rank.new_entry_pending, c.entered ? 1 : 0);
    if (c.entered) {
      EXPECT_EQ(run.g.rank.new_entry_row, c.row);
      EXPECT_EQ(run.g.ranking[c.row].score, c.score);
      // Until the name is confirmed the new row's stage stays 0. Confirmation writes stage_no − 1,
      // as the return test shows.
      EXPECT_EQ(run.g.ranking[c.row].stage, 0);
    }
    EXPECT_EQ(Names(run.g.ranking), c.names);
    for (int row = 0; row < kRankingRows; ++row) {
      // After the sort each row's y follows its place, 140 + 60 × row. Every row of the built-in
      // table has x 60.
      EXPECT_EQ(run.g.ranking[row].y, 140 + 60 * row);
      EXPECT_EQ(run.g.ranking[row].x, 60);
    }
  }
}

// Rows that only a damaged file can give: out of order, and a carried record
// that looks exactly like another (a search by score would find the wrong one).
TEST(RankingSort, FollowsTheCarriedRecordThroughAnyOrder) {
  // carried is the index of the carried record, or −1 for none. carried_ends is the index
  // SortRanking must return, and sorted is the scores from top to bottom.
  struct CarryCase {
    std::vector<int> scores;
    int carried;
    int carried_ends;
    std::vector<int> sorted;
  };
  // First case traced: the carried 30 at index 5 passes the 10 but not the two earlier 30s, so it
  // ends at 4. All-equal scores leave the carried record where it was.
  const CarryCase cases[] = {
      {{50, 40, 30, 30, 10, 30}, 5, 4, {50, 40, 30, 30, 30, 10}},
      {{10, 20, 30, 40, 50, 60}, 5, 0, {60, 50, 40, 30, 20, 10}},
      {{10, 20, 30, 40, 50, 60}, 0, 5, {60, 50, 40, 30, 20, 10}},
      {{5, 5, 5, 5, 5, 5}, 2, 2, {5, 5, 5, 5, 5, 5}},
      {{-3, 7, -1, 7, 0, 2}, 3, 1, {7, 7, 2, 0, -1, -3}},
      {{1, 2, 3, 4, 5, 6}, -1, -1, {6, 5, 4, 3, 2, 1}},
  };
  for (const CarryCase& c : cases) {
    RankEntry table[kRankingRows] = {};
    for (int row = 0; row < kRankingRows; ++row) {
      table[row].score = c.scores[row];
      table[row].stage = row;  // tells the records apart after the sort
      table[row].filler[0] = static_cast<char>(row);
    }
    // SortRanking sorts in place and returns where the carried record ended, or −1 when none was
    // carried.
    const int ends = SortRanking(table, c.carried);
    EXPECT_EQ(ends, c.carried_ends);
    if (c.carried >= 0) {
      EXPECT_EQ(table[ends].stage, c.carried) << "the whole record moved";
    }
    for (int row = 0; row < kRankingRows; ++row) {
      EXPECT_EQ(table[row].score, c.sorted[row]) << "row " << row;
      // The check on filler[0] shows the whole record moves, not just its score and stage.
      EXPECT_EQ(table[row].filler[0], table[row].stage) << "filler travels with its record";
    }
    // Equal scores keep their order: the earlier record stays above.
    for (int row = 0; row + 1 < kRankingRows; ++row) {
      if (table[row].score == table[row + 1].score) {
        EXPECT_LT(table[row].stage, table[row + 1].stage);
      }
    }
  }
}

TEST(NameAlphabet, MapsCharactersAndIndexesBothWays) {
  // The name alphabet has a–z at 0–25, '"' at 31, '/' at 34 and the digits at 35–44. Every other
  // character maps to 45, the blank.
  EXPECT_EQ(NameCharToIndex('a'), 0);
  EXPECT_EQ(NameCharToIndex('z'), 25);
  EXPECT_EQ(NameCharToIndex('"'), 31);
  EXPECT_EQ(NameCharToIndex('/'), 34);
  EXPECT_EQ(NameCharToIndex('0'), 35);
  EXPECT_EQ(NameCharToIndex('9'), 44);
  for (char other : {' ', 'A', '\0', '#', '\x0A', '\xFF'}) EXPECT_EQ(NameCharToIndex(other), 45);
  // Any index outside 0–44, negative or too large, gives the blank character.
  for (int index : {45, 46, -1, 1000}) EXPECT_EQ(NameIndexToChar(index), ' ');
  for (int index = 0; index < 45; ++index) {
    EXPECT_EQ(NameCharToIndex(NameIndexToChar(index)), index);
    // A typed letter is drawn by its own index on the system sheets.
    EXPECT_EQ(SystemGlyphMap(static_cast<unsigned char>(NameIndexToChar(index))), index);
  }
}

// Each step is one frame; 0 stands for a frame with no key.
struct KeyCase {
  const char* what;
  // Each inner vector holds the keys held during one frame, at most two. An empty vector is a
  // frame with no key held.
  std::vector<std::vector<int>> frames;
  const char* buffer;
  int pos;
  int index;
};

TEST(NameInput, ArrowKeysSpellTheNameLetterByLetter) {
  // Up from "a" wraps to the blank (45), and again to "9" (44). Down from the blank wraps to "a".
  // Two opposite keys in one frame cancel each other out. The empty frames between presses release
  // the key, so each press counts once.
  const KeyCase cases[] = {
      {"down on a gives b", {{kKeyDown}}, "b        ", 0, 1},
      {"up on a gives the blank", {{kKeyUp}}, "         ", 0, 45},
      {"up again gives 9", {{kKeyUp}, {}, {kKeyUp}}, "9        ", 0, 44},
      {"down on the blank gives a", {{kKeyUp}, {}, {kKeyDown}}, "a        ", 0, 0},
      {"right onto a blank reads 45, so down gives a",
       {{kKeyDown}, {}, {kKeyRight}, {}, {kKeyDown}},
       "ba       ",
       1,
       0},
      {"left rereads the letter under the cursor",
       {{kKeyDown}, {}, {kKeyRight}, {}, {kKeyLeft}, {}, {kKeyDown}},
       "c        ",
       0,
       2},
      {"left at 0 moves nothing but rereads",
       {{kKeyUp}, {}, {kKeyUp}, {}, {kKeyLeft}},
       "9        ",
       0,
       44},
      {"down and up in one frame", {{kKeyDown, kKeyUp}}, "a        ", 0, 0},
      {"right and left in one frame", {{kKeyRight, kKeyLeft}}, "a        ", 0, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    RankingRun run;
    run.BeginNameInput(20000);
    for (const std::vector<int>& frame : c.frames) {
      // Hold this frame's keys (an initializer list cannot be built at run time).
      if (frame.size() == 2) {
        run.Frame({frame[0], frame[1]});
      } else if (frame.size() == 1) {
        run.Frame({frame[0]});
      } else {
        run.Frame({});
      }
    }
    EXPECT_STREQ(run.g.rank.name_buffer, c.buffer);
    EXPECT_EQ(run.g.rank.name_pos, c.pos);
    EXPECT_EQ(run.g.rank.name_char_index, c.index);
    // The cursor sits 30 pixels further right for each position, from 60.
    EXPECT_EQ(run.g.rank.name_cursor_x, 60 + 30 * c.pos);
    EXPECT_EQ(run.g.scene, kSceneNameInput);
    // The sound journal was cleared at the last frame, so this covers that frame only.
    EXPECT_TRUE(ProbeSoundJournal().empty()) << "the name input plays no effect";
  }
}

TEST(NameInput, RightStopsAtTheNinthLetter) {
  RankingRun run;
  run.BeginNameInput(20000);
  for (int i = 0; i < 10; ++i) {
    run.Frame({kKeyRight});
    run.Frame({});
  }
  // Ten presses stop at position 8, the ninth letter, and never pass it.
  EXPECT_EQ(run.g.rank.name_pos, 8);
  EXPECT_EQ(run.g.rank.name_cursor_x, 60 + 8 * 30);
  run.Frame({kKeyDown});
  // The buffer starts as "a" and eight blanks. Down on the blank at position 8 wraps 45 to 0 and
  // writes "a".
  EXPECT_STREQ(run.g.rank.name_buffer, "a       a");
}

TEST(NameInput, HeldUpOrDownRepeatsAtThirtyFramesThenEveryTen) {
  for (int key : {kKeyDown, kKeyUp}) {
    SCOPED_TRACE(key);
    RankingRun run;
    run.BeginNameInput(20000);
    std::string letters;
    run.kit.Hold({key}, 50);
    for (int frame = 1; frame <= 50; ++frame) {
      const char before = run.g.rank.name_buffer[0];
      ASSERT_TRUE(RunFrames(run.g, 1));
      // A blank in the buffer differs from the "a" before it, so the first step of up is counted
      // too.
      if (run.g.rank.name_buffer[0] != before) letters += std::to_string(frame) + ",";
    }
    // Worked timing: one step on the press, a repeat once the count reaches 30, then one every 10.
    // That gives four steps: b, c, d, e going down, or blank, 9, 8, 7 going up.
    EXPECT_EQ(letters, "1,30,40,50,");
    EXPECT_EQ(run.g.rank.name_buffer[0], key == kKeyDown ? 'e' : '7');
    // After each repeat the counter is set back to 20, so it reaches 30 again ten frames later.
    EXPECT_EQ(run.g.key_count[key], 20) << "set back after the step";
  }
}

TEST(NameInput, ReturnGivesTheNameToTheNewRowAndOnlyTheNextPressLeaves) {
  RankingRun run(true);
  run.g.stage_no = 5;
  // The 22000 lands at row 3, below the equal built-in score, and stage_no 8 is stored later as
  // stage 7.
  run.EnterRanking(22000, 8);
  ASSERT_EQ(run.g.bgm_playing, 0);
  // Entering the name input starts the result tune looped. It plays no decide effect and leaves
  // bgm_playing unset.
  run.Frame({kKeyReturn});
  ASSERT_EQ(run.g.scene, kSceneNameInput);
  EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.result_bgm), 1);
  for (const SoundCall& c : ProbeSoundJournal()) {
    if (c.op == SoundOp::Start && c.handle == run.g.assets.result_bgm) {
      EXPECT_EQ(c.value, kPlayLoop) << "the result tune loops";
    }
  }
  EXPECT_EQ(run.g.bgm_playing, 0) << "the result tune stays outside the music rule";
  EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.se_decide), 0);

  run.Frame({kKeyDown});
  run.Frame({});
  // Right and then Up need no empty frame between them, since Up is a different key from the one
  // held before.
  run.Frame({kKeyRight});
  run.Frame({kKeyUp});  // the blank at position 1 steps back to 9
  run.Frame({kKeyReturn});
  EXPECT_EQ(run.g.scene, kSceneRanking);
  EXPECT_STREQ(run.g.ranking[3].name, "b9       ");
  EXPECT_EQ(run.g.ranking[3].stage, 7);
  EXPECT_EQ(run.g.ranking[3].score, 22000);
  // Confirming the name clears the score and the pending entry. It leaves the table marked
  // unsaved, but not yet written.
  EXPECT_EQ(run.g.score, 0);
  EXPECT_EQ(run.g.rank.new_entry_pending, 0);
  EXPECT_EQ(run.g.rank.ranking_unsaved, 1);
  EXPECT_FALSE(FileExists(kRankingFileName)) << "nothing is written before leaving";

  run.Frame({kKeyReturn});  // still held from the confirmation
  EXPECT_EQ(run.g.scene, kSceneRanking);
  run.Frame({});
  // Only a fresh RETURN leaves the table. Leaving with the table unsaved writes the file, plays
  // the decide effect and stops the result tune.
  run.Frame({kKeyReturn});
  EXPECT_EQ(run.g.scene, kSceneTitleFade);
  EXPECT_EQ(run.g.rank.ranking_unsaved, 0);
  EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.se_decide), 1);
  EXPECT_EQ(CountSound(SoundOp::Stop, run.g.assets.result_bgm), 1);

  const std::vector<RankEntry> stored = StoredRanking();
  EXPECT_EQ(Names(stored.data()), (std::vector<std::string>{"q.v.t", "tolveri", "mervan",
                                                            "b9       ", "ostrivane", "dorcast"}));
  // What is stored, once its line ends are undone, matches the table in memory byte for byte.
  EXPECT_EQ(std::memcmp(stored.data(), run.g.ranking, sizeof run.g.ranking), 0);
  EXPECT_EQ(ReadFileBytes(kRankingFileName).size(), sizeof run.g.ranking)
      << "no 0x0A byte in this table";

  // The next game of the run: its name starts afresh on its own row's first letter.
  run.EnterRanking(30000, 3);
  run.Frame({kKeyReturn});
  ASSERT_EQ(run.g.scene, kSceneNameInput);
  // 30000 now lands at row 1. The cursor stands 6 pixels above that row's y of 200, over its first
  // letter.
  EXPECT_EQ(run.g.rank.new_entry_row, 1);
  EXPECT_STREQ(run.g.rank.name_buffer, "a        ");
  EXPECT_EQ(run.g.rank.name_pos, 0);
  EXPECT_EQ(run.g.rank.name_char_index, 0);
  EXPECT_EQ(run.g.rank.name_cursor_x, 60);
  EXPECT_EQ(run.g.rank.name_cursor_y, 200 - 6);
  run.Frame({kKeyDown});
  run.Frame({kKeyReturn});
  EXPECT_STREQ(run.g.ranking[1].name, "b        ");
  // Stage 3 is stored as 2, again stage_no − 1.
  EXPECT_EQ(run.g.ranking[1].stage, 2);
}

TEST(NameInput, ANameOfNineBlanksCanBeConfirmedAndShowsNoGlyphs) {
  RankingRun run;
  run.BeginNameInput(99999);
  // One Up turns the "a" into the blank, which leaves nine blanks.
  run.Frame({kKeyUp});
  run.Frame({kKeyReturn});
  EXPECT_STREQ(run.g.ranking[0].name, "         ");
  run.Frame({});
  // Row 0's name starts at x 130 (60 + 70) on y 140. No glyph is drawn there for blanks.
  EXPECT_EQ(GlyphsAt(run.g, 130, 140), "");
  EXPECT_EQ(GlyphsAt(run.g, 130, 200), "q.v.t") << "the row below shows q.v.t";
}

TEST(Ranking, LeavingFromTheMenuPlaysTheDecideEffectAndWritesNothing) {
  RankingRun run;
  // These 255 idle frames bring the title to its menu, as the runner scenario's script does.
  // Cursor 1 then opens the ranking.
  run.kit.Idle(255);
  ASSERT_TRUE(RunFrames(run.g, 255));
  ASSERT_EQ(run.g.scene, kSceneTitleMenu);
  run.g.title.menu_cursor = 1;
  run.Frame({kKeyReturn});
  ASSERT_EQ(run.g.scene, kSceneRankingFade);
  run.kit.Idle(kFadeFrames);
  ASSERT_TRUE(RunFrames(run.g, kFadeFrames));
  ASSERT_EQ(run.g.scene, kSceneRanking);
  run.Frame({kKeyReturn});
  EXPECT_EQ(run.g.scene, kSceneTitleFade);
  EXPECT_EQ(CountSound(SoundOp::Start, run.g.assets.se_decide), 1);
  // Leaving without an unsaved table neither writes the file nor stops the title tune.
  EXPECT_EQ(CountSound(SoundOp::Stop, run.g.assets.title_bgm), 0) << "the title tune plays on";
  EXPECT_FALSE(FileExists(kRankingFileName));
}

TEST(Ranking, DrawsTheTableAndTheHeadingOfItsScene) {
  struct HeadingCase {
    int stage;
    const char* heading;
    int heading_x;
  };
  // The heading's first letter starts at x 225 for "ranking" and at x 100 for "congratulations".
  const HeadingCase cases[] = {{5, "ranking", 225}, {12, "congratulations", 100}};
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE(c.stage);
    RankingRun run;
    run.EnterRanking(0, c.stage);
    run.Frame({});
    const Assets& a = run.g.assets;
    const DrawCall* back = FindDraw(c.stage == 12 ? a.cong2_image : a.result2_image);
    ASSERT_NE(back, nullptr);
    // The back picture is drawn opaque once the fade is over.
    EXPECT_EQ(back->use_alpha, 0);
    const DrawCall* heading = nullptr;
    int bands = 0;
    for (const DrawCall& d : ProbeDrawJournal()) {
      // The heading's first letter is the first draw on y 50 that is not a band.
      if (d.op == DrawOp::At && d.y == 50 && d.handle != a.line_image && !heading) heading = &d;
      if (d.op == DrawOp::At && d.handle == a.line_image) {
        ++bands;
        EXPECT_EQ(d.x, -100);
        // Every band starts at x −100 with a blend of 160.
        EXPECT_EQ(d.blend_param, 160);
      }
    }
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->x, c.heading_x);
    EXPECT_EQ(heading->handle, a.font_sys1[SystemGlyphMap(c.heading[0])]);
    EXPECT_EQ(bands, 6) << "the heading's band and one per shown row";
    // Row 4 is at y 380 (140 + 4 × 60). Its name starts 70 pixels right of the row's x of 60.
    EXPECT_EQ(GlyphsAt(run.g, 130, 380), "dorcast");
    EXPECT_EQ(GlyphsAt(run.g, 130, 440), "") << "row 5 is never shown";
    EXPECT_EQ(FindDraw(a.name_cursor_image), nullptr);
  }
}

TEST(NameInput, ShowsTheTypedNameOnTheNewRowAndTheCursorOverItsLetter) {
  RankingRun run;
  // 17500 lands at row 3, whose y is 320.
  run.BeginNameInput(17500);  // row 3
  run.Frame({kKeyDown});
  run.Frame({kKeyRight});
  const Assets& a = run.g.assets;
  const DrawCall* cursor = FindDraw(a.name_cursor_image);
  ASSERT_NE(cursor, nullptr);
  // After one Right the cursor moves one 30-pixel step from the name's start at 130, and sits 6
  // pixels above the row.
  EXPECT_EQ(cursor->x, 130 + 30);
  EXPECT_EQ(cursor->y, 320 - 6);
  EXPECT_EQ(cursor->use_alpha, 1);
  EXPECT_EQ(GlyphsAt(run.g, 130, 320), "b");
  EXPECT_EQ(GlyphsAt(run.g, 130, 380), "ostrivane");
  const DrawCall* heading = nullptr;
  for (const DrawCall& d : ProbeDrawJournal()) {
    if (d.op == DrawOp::At && d.y == 50 && d.handle != a.line_image && !heading) heading = &d;
  }
  ASSERT_NE(heading, nullptr);
  // In the name input the heading starts at x 170.
  EXPECT_EQ(heading->x, 170) << "name input";
}

// A file whose names fill their fields without a zero, and a negative score.
TEST(Ranking, ADamagedFileNeverReadsPastANameAndDrawsANegativeScoreAsZero) {
  RankingRun run;
  Game damaged{};
  for (RankEntry& row : damaged.ranking) {
    row.x = 60;
    // Each name fills its whole field with no zero, and the filler is all "y", to show what is
    // drawn stops at the field's end.
    std::memset(row.name, 'x', sizeof row.name);
    std::memset(row.filler, 'y', sizeof row.filler);
    row.score = 100;
  }
  damaged.ranking[3].score = -5;  // row 4 keeps 100, so a score of 0 enters nothing
  // The damaged table goes through the real save and load, so the running game reads it as a file.
  SaveRankingFile(damaged);
  LoadRankingFile(run.g);
  run.EnterRanking(0);
  run.Frame({});
  // Only the ten letters of the name field are drawn, and no "y" from the filler.
  EXPECT_EQ(GlyphsAt(run.g, 130, 140), "xxxxxxxxxx") << "ten letters, the filler not among them";
  const DrawCall* last_digit = nullptr;
  for (const DrawCall& d : ProbeDrawJournal()) {
    if (d.op == DrawOp::At && d.y == 320 && d.x == 560) last_digit = &d;
  }
  ASSERT_NE(last_digit, nullptr);
  // Row 3's last digit is at x 560 (60 + 500) on y 320. Index 35 is the cell of "0", the same
  // index NameCharToIndex('0') gives.
  EXPECT_EQ(last_digit->handle, run.g.assets.font_sys2[35]) << "drawn as 0";
}

// Rows at the int limits, from a damaged file, are brought in far off the screen when
// read: the table, the name input and its cursor then draw without overflowing, and
// nothing of those rows on the screen, only the board, the heading and the bands.
TEST(Ranking, RowsAtTheIntLimitsFromADamagedFileDrawNothingOnTheScreen) {
  RankingRun run(true);
  Game damaged{};
  for (int row = 0; row < kRankingRows; ++row) {
    RankEntry& entry = damaged.ranking[row];
    // x and y alternate between the two int limits from row to row. The sixth record, which the
    // new score takes over, has x at INT32_MIN.
    entry.x = row % 2 == 0 ? INT32_MAX : INT32_MIN;
    entry.y = row % 2 == 0 ? INT32_MIN : INT32_MAX;
    std::snprintf(entry.name, sizeof entry.name, "row%d", row);
    entry.score = 500 - 100 * row;
  }
  SaveRankingFile(damaged);
  LoadRankingFile(run.g);
  run.BeginNameInput(99999);  // the insertion row, x at the bottom limit, carried to row 0
  const Assets& a = run.g.assets;
  for (int step = 0; step < 8; ++step) {
    run.Frame({kKeyRight});
    run.Frame({});
  }
  // Loading brings each limit x to ±kFar, as the expected positions below show.
  constexpr int kFar = 1000000;
  const DrawCall* cursor = FindDraw(a.name_cursor_image);
  ASSERT_NE(cursor, nullptr);
  // The new row keeps its far x, −kFar, while its y becomes row 0's 140. Worked: −1000000 + 240 +
  // 70 = −999690.
  EXPECT_EQ(cursor->x, -kFar + 8 * 30 + 70);
  EXPECT_EQ(cursor->y, 140 - 6);
  // The file's first two records move down to rows 1 and 2 at y 200 and 260, taking their x with
  // them.
  EXPECT_EQ(GlyphsAt(run.g, kFar + 70, 200), "row0");   // at the top limit
  EXPECT_EQ(GlyphsAt(run.g, -kFar + 70, 260), "row1");  // at the bottom limit
  const auto expect_nothing_of_the_rows = [&] {
    for (const DrawCall& c : DrawsOnScreen()) {
      // Only the board, the bands and the heading on y 50 may appear on the screen. Anything else
      // would be part of a far row.
      const bool screens_own = c.handle == a.result2_image || c.handle == a.line_image || c.y == 50;
      EXPECT_TRUE(screens_own) << "picture " << c.handle << " at " << c.x << ", " << c.y;
    }
  };
  expect_nothing_of_the_rows();
  run.Frame({kKeyReturn});
  run.Frame({});
  ASSERT_EQ(run.g.scene, kSceneRanking);
  expect_nothing_of_the_rows();
  // Each score's last digit, 500 pixels right of its row's x: 99999, then 500 to 200.
  const int score_x[kShownRows] = {-kFar + 500, kFar + 500, -kFar + 500, kFar + 500, -kFar + 500};
  for (int row = 0; row < kShownRows; ++row) {
    SCOPED_TRACE(row);
    const DrawCall* last_digit = nullptr;
    for (const DrawCall& d : ProbeDrawJournal()) {
      if (d.op == DrawOp::At && d.x == score_x[row] && d.y == 140 + 60 * row) last_digit = &d;
    }
    ASSERT_NE(last_digit, nullptr);
    EXPECT_EQ(last_digit->handle, a.font_sys2[row == 0 ? 44 : 35]);
  }
}

}  // namespace
