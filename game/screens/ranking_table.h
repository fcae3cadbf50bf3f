// The ranking table's rules: the sort that places a new score, and the
// 46-character alphabet that names are spelled with.
#pragma once

#include "game/core/game.h"

constexpr int kNameAlphabetSize = 46;
// The blank: the last letter of the alphabet, drawn as nothing.
constexpr int kNameBlankIndex = 45;
// Letters a typed name holds, not counting its terminating zero.
constexpr int kNameLength = 9;

// Index -> character. Indexes 0-44 are also the system sheets' glyph cells,
// so a typed letter is drawn by its own index.
extern const char kNameAlphabet[kNameAlphabetSize];

// Sorts the six rows by score, highest first, swapping whole records. Equal
// scores never change places, so an older record stays above a newer one.
// `carried_row` names one record to follow through the swaps (-1 for none);
// the result is the row that record ends in (-1 when none was given).
int SortRanking(RankEntry (&table)[kRankingRows], int carried_row);

// The alphabet index of a character of indexes 0-44; the blank's index for
// any other byte, the space included.
int NameCharToIndex(char c);
// The character of indexes 0-44; a space for 45 and for any other value.
char NameIndexToChar(int index);
