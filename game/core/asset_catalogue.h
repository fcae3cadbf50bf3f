// Every picture, glyph sheet, story strip and sound the game loads, by path.
// A failed load leaves -1 in its handle: that picture draws nothing and that
// sound stays silent, and the game runs on.
#pragma once

#include "game/core/game.h"

// The three start-up groups, called by the start-up with its table-building
// steps between them.
void LoadFirstPictures(Game& g);          // backgrounds, ball, blocks, moons
void LoadStartUpSounds(Game& g);          // the thirteen effects, result and title tunes
void LoadSheetsAndLastPictures(Game& g);  // glyph sheets, story strips, sprites

// All three groups in order; for callers that build no tables between them.
void LoadAssets(Game& g);

// The paddle picture, 1 to 11 ("画像/paddle/01.png" ...). Every call makes a
// new handle, even for the picture already shown.
void LoadPaddlePicture(Game& g, int number);

// Paths of the tunes loaded when the game first reaches them.
const char* PlanetTunePath(int stage_no);  // stages 1-11, else nullptr
const char* BonusTunePath(int stage_no);   // stages 21-25, 27, 28, else nullptr
extern const char* const kBadEndTunePath;
extern const char* const kSunEndTunePath;
