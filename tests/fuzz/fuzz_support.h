// Shared by the fuzz entry points: a scratch working folder for the files they
// write, the headless kit started once per process, and a game started once
// whose copy each input begins from. Millions of inputs run in one process, so
// nothing here grows from one input to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "game/core/game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Makes a temporary folder the working directory, once per process; it is
// removed when the process exits normally.
void EnterFuzzScratchDir();

// Writes the input under `name` in the working directory, replacing what was there.
void WriteFuzzFile(const char* name, const uint8_t* data, size_t size);

// The kit's log gains a line for every file it refuses; forgetting it after each
// input keeps the scratch folder from filling up over a long run.
void ForgetKitLog();

// The headless kit, started once: fixed seed and clock, no journals (they would
// grow), and a keyboard that holds what RunFuzzFrame asks for.
void StartFuzzKit();

// A game started once in the scratch folder with the generated assets when the
// build has them (without them every handle is -1 and drawing still runs).
// Loads no data file: the folder holds none at that point. From then on the
// kit does not paint pixels.
const Game& StartedFuzzGame();

// One frame holding `keys` (scan codes): the keyboard read, the scene's update
// and its drawing, as the frame loop runs them; false once the loop would end.
bool RunFuzzFrame(Game& g, std::initializer_list<int> keys = {});

// Loads the picture file `name` whole and as sheets of a few geometries and
// draws every handle; the kit gives the pictures back every so often.
void FuzzPictureFile(const char* name);

// Loads the sound file `name` (through the streaming decoder whatever its length
// when `streamed`), plays it looping and once, mixes, stops it and releases it.
void FuzzSoundFile(const char* name, bool streamed);
