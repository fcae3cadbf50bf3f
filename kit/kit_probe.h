// The kit's automation surface, for tests and the headless runner. The game
// itself never includes this header.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Headless mode: no window, no audio device, no frame pacing. Drawing still
// happens into the 640 x 480 back buffer and sounds are mixed on demand.
// Call before InitializeKit.
void ProbeSetHeadless(bool headless);
bool ProbeIsHeadless();

// Supplies the keys of each frame. Called once at the start of every frame
// (from PumpWindowMessages) and once per frame that WaitForAnyInput consumes.
// Fills keys[256] with the held keys and returns true, or returns false when
// the script has run out: the kit then behaves as if the window had closed.
using ProbeKeySource = std::function<bool(unsigned char keys[256])>;
void ProbeSetKeySource(ProbeKeySource source);

// The DirectInput scan code for an SDL key name ("RETURN", "SPACE", "UP", "Q", "7",
// "Escape"...; case does not matter), or -1 for a name the kit does not know.
int ProbeKeyCode(const char* name);

// Called after every PresentFrame (headless or not).
void ProbeSetFrameHook(std::function<void()> hook);

// With false, drawing calls are checked and journaled but paint no pixels, and
// PresentFrame keeps the last painted frame as the presented one: for long runs
// that read only the game state or the journals.
void ProbeSetRasterize(bool rasterize);

// With true, pictures are painted the plain way, pixel by pixel with the blend
// written out in full: the reference that the fast painting must match exactly.
void ProbeSetReferencePainting(bool reference);

// Fixed random seed and calendar clock.
void ProbeSetRandomSeed(uint32_t seed);
void ProbeSetCalendarClock(int64_t unix_seconds);

// Frames counted by PumpWindowMessages since InitializeKit.
int64_t ProbeFrameCount();

// ---- Journals ----------------------------------------------------------------

enum class DrawOp { At, Rotated, AboutPivot, Clear, Blend };
struct DrawCall {
  DrawOp op;
  int handle;
  int x, y;
  int pivot_x, pivot_y;
  double scale, angle;
  int use_alpha;
  int blend_mode, blend_param;  // the mode in force for the call (for Blend: the new mode)
  int result;
};

enum class SoundOp { Load, Start, Stop, Level, LoopStart };
struct SoundCall {
  SoundOp op;
  int handle;
  int value;         // Start: mode; Level: level; LoopStart: milliseconds; Load: voices
  std::string path;  // Load only
};

// Journals collect only while enabled; clearing empties them.
void ProbeEnableJournals(bool enabled);
const std::vector<DrawCall>& ProbeDrawJournal();
const std::vector<SoundCall>& ProbeSoundJournal();
void ProbeClearJournals();
// Every window caption set while journals were enabled, in order.
const std::vector<std::string>& ProbeCaptionJournal();

// The path a handle was loaded from ("" when unknown); for tests and state dumps.
std::string ProbeImagePath(int handle);
std::string ProbeSoundPath(int handle);
// For sheets: the index of the cell a handle stands for, or -1 for a single picture.
int ProbeImageCell(int handle);

// ---- Back buffer and audio read-back ----------------------------------------

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// The back buffer as 0xAARRGGBB pixels, row by row.
const uint32_t* ProbeBackBuffer();
// The last frame presented in a headless run, the same way.
const uint32_t* ProbePresentedFrame();
// Writes an RGBA picture as PNG; 0 on success.
int ProbeWritePng(const char* path, const uint32_t* argb, int width, int height);
// The same into a stream the caller opened and closes (a write that fails only
// when the stream is flushed shows in its fclose).
int ProbeWritePngTo(FILE* file, const uint32_t* argb, int width, int height);

// Mixes `frames` stereo frames at 44100 Hz as the audio device would receive
// them (interleaved 16-bit). Only meaningful in headless mode.
void ProbeMixAudio(int16_t* out, int frames);
// The number of voices of the sound now playing.
int ProbeActiveVoices(int handle);
// Sounds longer than this many seconds are decoded as they play instead of whole at
// load (10 by default; 0 streams every sound, a negative value restores the
// default, as ProbeReset does). For tests and fuzzing of the streaming decoder.
void ProbeSetWholeDecodeSeconds(int seconds);
// The bytes of decoded samples a loaded sound keeps in memory (0 for a streamed one,
// -1 for a bad handle).
int64_t ProbeSoundBytes(int handle);

// ---- Files ---------------------------------------------------------------------

// Reads a whole file as the kit reads its assets: only a regular file, opened without
// waiting (a folder, a named pipe or a device is refused at once), of at most
// max_bytes. False with the reason otherwise. For the headless runner's script.
bool ProbeReadWholeFile(const char* path, size_t max_bytes, std::vector<uint8_t>& out,
                        std::string& reason);

// ---- Faults -------------------------------------------------------------------

// Makes the next atomic file write fail after `bytes` bytes (-1: no fault).
void ProbeFailNextWrite(int bytes);
// Makes the next ReadDataFile of `path` fail part-way, as a read error of the disk
// would (null: no fault).
void ProbeFailNextRead(const char* path);

// Resets every kit state (handles, journals, clock, seed, key source); for tests
// that start the kit more than once in one process. Shuts the kit down first if it
// runs; the headless setting is kept.
void ProbeReset();
