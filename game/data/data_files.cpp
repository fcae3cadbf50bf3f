#include "game/data/data_files.h"

#include <cstring>

#include "game/core/game.h"
#include "game/core/settings.h"
#include "game/data/row_bounds.h"
#include "kit/kit.h"

namespace {

// The largest table is 220 bytes; its stored form is at most twice that.
constexpr size_t kMaxTableSize = 220;
constexpr size_t kMaxStoredSize = 2 * kMaxTableSize;

// Reads the stored file over the start of `table`. Bytes beyond what the table
// can take are never read into it, so a long file cannot overrun anything.
void LoadTable(const char* file_name, void* table, size_t table_size) {
  // One byte more than the largest stored table lets a trailing 0x0D see the
  // 0x0A that follows it.
  unsigned char stored[kMaxStoredSize + 1];
  const int stored_size = ReadDataFile(file_name, stored, static_cast<int>(sizeof stored));
  if (stored_size < 0) return;
  unsigned char bytes[kMaxTableSize];
  const size_t filled = DecodeLineEnds(stored, static_cast<size_t>(stored_size), bytes, table_size);
  std::memcpy(table, bytes, filled);
}

// Brings rows read from a damaged ranking file to what the game itself writes:
// positions within a million pixels, so that drawing a row cannot overflow (a row
// off the screen sideways stays off it; its y the ranking sets itself each time it
// appears), and no negative score, so that a game ending with 0 points never beats
// one and asks for a name. Names stay as they are: every reader stops at their
// field's end.
void ClampRanking(RankEntry (&table)[kRankingRows]) {
  for (RankEntry& row : table) {
    ClampRowPosition(row.x, row.y);
    if (row.score < 0) row.score = 0;
  }
}

void SaveTable(const char* file_name, const void* table, size_t table_size) {
  unsigned char stored[kMaxStoredSize];
  const size_t stored_size =
      EncodeLineEnds(static_cast<const unsigned char*>(table), table_size, stored, sizeof stored);
  WriteFileAtomically(file_name, stored, static_cast<int>(stored_size));
}

}  // namespace

size_t EncodeLineEnds(const unsigned char* table, size_t size, unsigned char* out,
                      size_t out_capacity) {
  size_t n = 0;
  for (size_t i = 0; i < size; ++i) {
    if (table[i] == 0x0A) {
      if (n + 2 > out_capacity) break;
      out[n++] = 0x0D;
      out[n++] = 0x0A;
    } else {
      if (n + 1 > out_capacity) break;
      out[n++] = table[i];
    }
  }
  return n;
}

size_t DecodeLineEnds(const unsigned char* stored, size_t file_size, unsigned char* table,
                      size_t table_size) {
  size_t n = 0;
  for (size_t i = 0; i < file_size && n < table_size; ++i) {
    if (stored[i] == 0x0D && i + 1 < file_size && stored[i + 1] == 0x0A) ++i;
    table[n++] = stored[i];
  }
  return n;
}

void LoadSettingsFile(Game& g) {
  LoadTable(kSettingsFileName, g.settings, sizeof g.settings);
  ClampSettings(g);
}

void LoadClearFlagsFile(Game& g) {
  LoadTable(kClearFlagsFileName, g.clear_flags, sizeof g.clear_flags);
}

void LoadRankingFile(Game& g) {
  LoadTable(kRankingFileName, g.ranking, sizeof g.ranking);
  ClampRanking(g.ranking);
}

void SaveSettingsFile(const Game& g) {
  SaveTable(kSettingsFileName, g.settings, sizeof g.settings);
}

void SaveClearFlagsFile(const Game& g) {
  SaveTable(kClearFlagsFileName, g.clear_flags, sizeof g.clear_flags);
}

void SaveRankingFile(const Game& g) {
  SaveTable(kRankingFileName, g.ranking, sizeof g.ranking);
}
