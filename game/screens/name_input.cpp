// Scene 5: a nine-letter name for the new ranking row, spelled with the
// arrow keys. UP and DOWN step through the alphabet and repeat while held;
// LEFT and RIGHT move between the letters; RETURN confirms. Nothing here
// plays an effect.
#include <cstring>

#include "game/screens/ranking.h"
#include "game/screens/ranking_table.h"
#include "kit/kit.h"

namespace {

// A held UP or DOWN steps again at 30 frames, then every 10: the count is set
// back to 20 after each repeated step.
constexpr int kRepeatCount = 30;
constexpr int kRepeatRewind = 20;
constexpr int kLetterAdvance = 30;
constexpr int kLastPos = kNameLength - 1;

int ClampedPos(const RankingState& r) {
  return r.name_pos < 0 ? 0 : (r.name_pos > kLastPos ? kLastPos : r.name_pos);
}

// One step of the alphabet at the edited letter when the key is pressed or
// has been held long enough to repeat.
void StepLetter(Game& g, int key, int step) {
  int& count = g.key_count[key];
  if (count != 1 && count < kRepeatCount) return;
  RankingState& r = g.rank;
  r.name_char_index =
      ((r.name_char_index + step) % kNameAlphabetSize + kNameAlphabetSize) % kNameAlphabetSize;
  r.name_buffer[ClampedPos(r)] = NameIndexToChar(r.name_char_index);
  if (count >= kRepeatCount) count = kRepeatRewind;
}

void ConfirmName(Game& g) {
  RankingState& r = g.rank;
  RankEntry& row = g.ranking[r.new_entry_row];
  std::memcpy(row.name, r.name_buffer, sizeof row.name);
  row.name[sizeof row.name - 1] = '\0';
  row.stage = g.stage_no - 1;
  r.new_entry_pending = 0;
  r.ranking_unsaved = 1;
  // The score has entered the table once; the menu's ranking must not add it again.
  g.score = 0;
  g.scene = kSceneRanking;
}

}  // namespace

void UpdateNameInput(Game& g) {
  RankingState& r = g.rank;
  StepLetter(g, kKeyDown, 1);
  StepLetter(g, kKeyUp, -1);
  const bool right = KeyPressed(g, kKeyRight);
  const bool left = KeyPressed(g, kKeyLeft);
  if (right && r.name_pos < kLastPos) {
    ++r.name_pos;
    r.name_cursor_x += kLetterAdvance;
  }
  if (left && r.name_pos > 0) {
    --r.name_pos;
    r.name_cursor_x -= kLetterAdvance;
  }
  // Moving (or trying to) re-reads the letter under the cursor, so the next
  // step goes on from it.
  if (right || left) r.name_char_index = NameCharToIndex(r.name_buffer[ClampedPos(r)]);
  if (KeyPressed(g, kKeyReturn)) ConfirmName(g);
}

void DrawNameInput(const Game& g) {
  DrawRankingBoard(g, true);
}
