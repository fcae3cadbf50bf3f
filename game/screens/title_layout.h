// Where things stand on the title picture. The title menu and the replay list
// draw over the same picture, one word at a time between the same arrows, so
// they place everything from here.
#pragma once

constexpr int kTitleLettersY = 60;  // the game's name over the picture
// The translucent band the shown word sits on.
constexpr int kTitleBandAlpha = 120;
constexpr int kTitleBandX = -180;
constexpr int kTitleBandY = 330;
// The arrows above and below the word.
constexpr int kTitleArrowX = 307;
constexpr int kTitleUpArrowY = 315;
constexpr int kTitleDownArrowY = 364;
// The line of small text along the bottom.
constexpr int kTitleFooterX = 20;
constexpr int kTitleFooterY = 460;
