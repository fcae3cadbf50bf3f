// The three small files the game keeps between runs: the settings, the clear
// flags and the ranking. Each holds its table's bytes exactly as the table lies
// in memory, with every 0x0A byte stored as 0x0D 0x0A (the form the files have
// always had, so old files keep reading back).
#pragma once

#include <cstddef>

struct Game;

constexpr const char* kSettingsFileName = "コンフィグ.dat";
constexpr const char* kClearFlagsFileName = "クリア.dat";
constexpr const char* kRankingFileName = "セーブデータ.dat";

// A missing file leaves the table as it is; a short one replaces only the
// start of the table; a long one is read only as far as the table goes. A file
// that is there but cannot be read (no permission, a read error, a folder or a
// named pipe in its place) leaves the table as it is too, and is kept from that
// run's saves, so a table that lacks its content never replaces it. Values no game
// writes are brought into range in memory: settings values into their ranges,
// negative scores to 0, and positions to within a million pixels (row_bounds.h),
// where what the file puts off the screen stays off it; the file keeps them until
// the game next saves it.
void LoadSettingsFile(Game& g);
void LoadClearFlagsFile(Game& g);
void LoadRankingFile(Game& g);

// A file that cannot be written, or that this run could not read, is left as it
// was; a symbolic link keeps pointing at the file it names, which gets the table.
void SaveSettingsFile(const Game& g);
void SaveClearFlagsFile(const Game& g);
void SaveRankingFile(const Game& g);

// The line-end form. EncodeLineEnds writes at most `out_capacity` bytes and
// returns the count written (out_capacity of 2 * size always suffices).
size_t EncodeLineEnds(const unsigned char* table, size_t size, unsigned char* out,
                      size_t out_capacity);
// Reads `file_size` stored bytes into `table`, at most `table_size` bytes of it;
// returns the count of table bytes filled.
size_t DecodeLineEnds(const unsigned char* stored, size_t file_size, unsigned char* table,
                      size_t table_size);
