#include "game/screens/ranking_table.h"

#include <utility>

const char kNameAlphabet[kNameAlphabetSize] = {
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p',
    'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '!', '?', '.', ',', '_', '"',
    ':', ';', '/', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ' '};

int SortRanking(RankEntry (&table)[kRankingRows], int carried_row) {
  // A bubble sort that stops early: each pass ends before the pair where the
  // previous pass made its last exchange, since everything below is in place.
  int pairs = kRankingRows - 1;
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    int last_exchange = 0;
    for (int i = 0; i < pairs; ++i) {
      if (table[i].score >= table[i + 1].score) continue;
      std::swap(table[i], table[i + 1]);
      if (carried_row == i) {
        carried_row = i + 1;
      } else if (carried_row == i + 1) {
        carried_row = i;
      }
      exchanged = true;
      last_exchange = i;
    }
    pairs = last_exchange;
  }
  return carried_row;
}

int NameCharToIndex(char c) {
  for (int i = 0; i < kNameBlankIndex; ++i) {
    if (kNameAlphabet[i] == c) return i;
  }
  return kNameBlankIndex;
}

char NameIndexToChar(int index) {
  if (index < 0 || index >= kNameBlankIndex) return ' ';
  return kNameAlphabet[index];
}
