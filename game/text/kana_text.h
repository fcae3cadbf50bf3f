// Japanese story lines: romanised text read token by token and drawn as kana,
// one glyph per token, 11 pixels apart.
//
// Tokens: lower-case syllables are hiragana ("ka", "si", "tu", "nn"), a capital
// first letter makes katakana ("Ka", "Nn"); "^" makes the next kana small ("^a",
// "^yu"); "x" is the small tsu; the voicing marks "g" and "p" are tokens of their
// own that follow their kana ("kag" is ga, "hup" is pu); "." and "," are the
// Japanese full stop and comma. ":" "_" "!" "?" "~" and the digits come from the
// detail sheet. There are no voiced syllables, no "ga", "ja", "fu" or "shi".
//
// The drawing and the validation below read a line through the same tokenizer,
// so a line that validates draws exactly the glyphs it spells.
#pragma once

#include "game/core/game.h"

constexpr int kKanaAdvance = 11;
// The widest line that fits from x 75 inside the 640-pixel screen.
constexpr int kKanaMaxLineTokens = 47;

enum KanaTokenKind {
  kKanaTokenKana,     // a cell of font_kana
  kKanaTokenDetail,   // a cell of font_detail
  kKanaTokenInvalid,  // a spelling no cell has: redraws the last cell drawn, as kana
  kKanaTokenBlank,    // a byte that begins no token (space, "b", "q", ...): draws nothing
};

struct KanaToken {
  KanaTokenKind kind;
  int cell;    // the cell for kana and detail tokens; -1 otherwise
  int length;  // bytes the token takes; never runs past the terminating zero
};

// The token that begins at `text`, which must not point at the terminating zero.
// A token cut short by the zero ("k", "^", "^y" at the end) is invalid and its
// length stops at the zero.
KanaToken ReadKanaToken(const char* text);

// Draws the line with its top-left glyph at (x, y) at the blend mode in force.
// A null or empty line draws nothing.
void DrawKanaText(const Game& g, int x, int y, const char* text);

// The number of tokens (pen positions) the line takes.
int KanaTokenCount(const char* text);
// True when every token of the line names a glyph: no invalid spelling and no
// byte that draws nothing. An empty line is valid.
bool KanaLineIsValid(const char* text);
