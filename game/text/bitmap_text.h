// Text drawn from the bitmap glyph sheets: one cell per byte, drawn 1:1 at a
// fixed advance. Used by every screen's draw step; nothing is kept between calls.
//
// Every operation draws with the blend mode the caller left in force, so a
// caller fades a text by setting an alpha blend around the call.
#pragma once

#include "game/core/game.h"

// The cell that every byte without a glyph of its own falls to. On the system
// sheets no picture is cut for it, so it draws nothing; on the detail sheets it
// is a real (blank) cell, which is how spaces look like spaces.
constexpr int kUnmappedGlyphCell = 45;

constexpr int kSystemFontAdvance = 30;
constexpr int kDetailFontAdvance = 10;

// Byte -> cell of the two system sheets (font_sys1, font_sys2). Cells 0-44 are
// also the order of the name-input alphabet. Upper case is never folded.
int SystemGlyphMap(unsigned char byte);
// Byte -> cell of the two detail sheets (font_detail, font_detail_plus). Its
// punctuation cells differ from the system sheets'; digits are 35 + digit on all four.
int DetailGlyphMap(unsigned char byte);

// (x, y) is the top left of the first glyph. Every byte moves the pen by the
// sheet's advance, whether or not it draws anything: leading spaces right-align
// numbers. A null text draws nothing.
void DrawSystemFont01Text(const Game& g, int x, int y, const char* text);
void DrawSystemFont02Text(const Game& g, int x, int y, const char* text);
void DrawDetailText(const Game& g, int x, int y, const char* text);
void DrawDetailPlusText(const Game& g, int x, int y, const char* text);

// Large digits of font_sys2, right to left: x is the left edge of the units
// digit, each higher digit 30 pixels further left; no leading zeros, sign or
// separators. A negative value (only a damaged ranking file can hold one) is
// drawn as 0.
void DrawSystemNumber(const Game& g, int x, int y, int value);
// The title's achievement ratio: small font_detail_plus digits, right to left,
// the units digit at (220, 460), 10 pixels apart. Negative values draw as 0.
void DrawAchievementNumber(const Game& g, int value);
