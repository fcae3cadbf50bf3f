#include "game/screens/ranking.h"

#include <cstring>

#include "game/core/music.h"
#include "game/core/startup.h"
#include "game/data/data_files.h"
#include "game/screens/ranking_table.h"
#include "game/text/bitmap_text.h"
#include "game/text/field_text.h"
#include "kit/kit.h"

namespace {

constexpr int kFadeAStep = 2;
constexpr int kFadeBStep = 3;
constexpr int kFullAlpha = 255;

constexpr int kShownRows = 5;
constexpr int kLastShownRow = kShownRows - 1;
constexpr int kInsertionRow = kRankingRows - 1;
constexpr int kFirstRowY = 140;
constexpr int kRowStep = 60;
// The cursor stands a little above the row's glyphs.
constexpr int kCursorRise = 6;

constexpr int kPastTheSun = 12;
constexpr int kBandAlpha = 160;
constexpr int kBandX = -100;
constexpr int kHeadingY = 50;
constexpr int kNameOffsetX = 70;
constexpr int kScoreOffsetX = 500;

bool AfterTheSun(const Game& g) {
  return g.stage_no == kPastTheSun;
}

// The score enters the table in row 5, which is never shown, and the sort
// carries it up to its place.
void InsertNewScore(Game& g) {
  RankEntry& slot = g.ranking[kInsertionRow];
  std::memset(slot.name, 0, sizeof slot.name);
  slot.name[0] = 'a';
  slot.score = g.score;
  slot.stage = 0;
  const int row = SortRanking(g.ranking, kInsertionRow);
  // Only a better score than row 4's enters, so the sort always lifts it into
  // the shown rows; the bound keeps a surprise from reaching past them.
  g.rank.new_entry_row = row >= 0 && row <= kLastShownRow ? row : kLastShownRow;
  g.rank.new_entry_pending = 1;
}

void EndFadeIn(Game& g) {
  g.fade_a = 0;
  g.fade_b = 0;
  g.rank.new_entry_pending = 0;
  if (g.score > g.ranking[kLastShownRow].score) InsertNewScore(g);
  // Records change rows when sorted; each row is drawn where its record says.
  for (int row = 0; row < kRankingRows; ++row) g.ranking[row].y = kFirstRowY + kRowStep * row;
  g.cleared_count = CountClearedFlags(g);
  g.scene = kSceneRanking;
}

// The name input starts on the new row's first letter, "a", and eight blanks.
void PrepareNameInput(Game& g) {
  RankingState& r = g.rank;
  const RankEntry& row = g.ranking[r.new_entry_row];
  r.name_cursor_x = row.x;
  r.name_cursor_y = row.y - kCursorRise;
  std::memset(r.name_buffer, ' ', kNameLength);
  r.name_buffer[0] = NameIndexToChar(0);
  r.name_buffer[kNameLength] = '\0';
  r.name_pos = 0;
  r.name_char_index = 0;
}

void LeaveRanking(Game& g) {
  if (g.rank.ranking_unsaved == 1) {
    SaveRankingFile(g);
    g.rank.ranking_unsaved = 0;
  }
  // The result tune runs beside the music rule, so it is stopped here by hand.
  if (IsSoundActive(g.assets.result_bgm) == 1) StopSoundVoices(g.assets.result_bgm);
  PlayEffect(g.assets.se_decide);
  g.fade_a = 0;
  g.fade_b = 0;
  g.scene = kSceneTitleFade;
}

void DrawBand(const Game& g, int y) {
  SetBlendMode(kBlendAlpha, kBandAlpha);
  DrawImageAt(kBandX, y, g.assets.line_image, 0);
  SetBlendMode(kBlendNone, 0);
}

}  // namespace

void UpdateRankingFade(Game& g) {
  g.fade_a += kFadeAStep;
  if (g.fade_a < kFullAlpha) return;
  g.fade_a = kFullAlpha;
  g.fade_b += kFadeBStep;
  if (g.fade_b < kFullAlpha) return;
  EndFadeIn(g);
}

void DrawRankingFade(const Game& g) {
  const Assets& a = g.assets;
  SetBlendMode(kBlendAlpha, g.fade_a);
  DrawImageAt(0, 0, AfterTheSun(g) ? a.cong_image : a.result_image, 1);
  SetBlendMode(kBlendNone, 0);
  SetBlendMode(kBlendAlpha, g.fade_b);
  DrawImageAt(0, 0, AfterTheSun(g) ? a.cong2_image : a.result2_image, 1);
  SetBlendMode(kBlendNone, 0);
}

void UpdateRanking(Game& g) {
  if (g.rank.new_entry_pending == 1) {
    PrepareNameInput(g);
    if (KeyPressed(g, kKeyReturn)) {
      // The result tune plays beside whatever music runs; the mark is untouched.
      StartSound(g.assets.result_bgm, kPlayLoop);
      g.scene = kSceneNameInput;
    }
    return;
  }
  if (KeyPressed(g, kKeyReturn)) LeaveRanking(g);
}

void DrawRanking(const Game& g) {
  DrawRankingBoard(g, false);
}

void DrawRankingBoard(const Game& g, bool typing) {
  const Assets& a = g.assets;
  const RankingState& r = g.rank;
  DrawImageAt(0, 0, AfterTheSun(g) ? a.cong2_image : a.result2_image, 0);
  DrawBand(g, kHeadingY);
  if (typing) {
    DrawSystemFont01Text(g, 170, kHeadingY, "name input");
  } else if (AfterTheSun(g)) {
    DrawSystemFont01Text(g, 100, kHeadingY, "congratulations");
  } else {
    DrawSystemFont01Text(g, 225, kHeadingY, "ranking");
  }

  for (int row = 0; row < kShownRows; ++row) {
    const RankEntry& entry = g.ranking[row];
    DrawBand(g, entry.y);
    DrawSystemNumber(g, entry.x, entry.y, row + 1);
    char name[sizeof entry.name + 1];
    if (typing && row == r.new_entry_row) {
      std::memcpy(name, r.name_buffer, sizeof r.name_buffer);
      name[sizeof r.name_buffer] = '\0';
    } else {
      CopyFieldText(entry.name, name);
    }
    DrawSystemFont01Text(g, entry.x + kNameOffsetX, entry.y, name);
    DrawSystemNumber(g, entry.x + kScoreOffsetX, entry.y, entry.score);
  }

  if (typing) DrawImageAt(r.name_cursor_x + kNameOffsetX, r.name_cursor_y, a.name_cursor_image, 1);
}
