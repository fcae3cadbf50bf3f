// The multimedia kit: window, drawing, sound, keyboard, random numbers and the
// calendar clock. Game code sees nothing of SDL or the codecs, only this.
//
// Handles are positive integers; -1 reports a failed load. Every operation that
// returns an int returns 0 on success and -1 on failure unless it says otherwise.
#pragma once

#include <cstdint>

// ---- Lifetime and window ----------------------------------------------------

// 1 for a window, 0 for full screen. Must be called before InitializeKit.
int ChangeWindowMode(int windowed);
// Opens the window (640 x 480 back buffer), the audio device and the keyboard.
int InitializeKit();
// Releases everything and closes the window.
int ShutdownKit();
int SetWindowCaption(const char* text);
// The window's icon by resource number; the kit draws its own for 101.
int SetWindowIconResource(int resource_id);

// ---- Drawing ----------------------------------------------------------------

constexpr int kBackBuffer = -2;
int SelectDrawTarget(int target);
// Clears the drawing target to black.
int ClearScreen();
// Shows the back buffer and waits for the next of 60 frames a second.
int PresentFrame();
// Handles window events. Non-zero once the window is closed. While the window
// is minimised or inactive it waits there, so the game pauses.
int PumpWindowMessages();

constexpr int kBlendNone = 0;
constexpr int kBlendAlpha = 1;
// Kept until changed: kBlendNone, or kBlendAlpha with an opacity 0-255.
int SetBlendMode(int mode, int param);

// Draws 1:1 with the top left at (x, y); with use_alpha the picture's own
// transparency is honoured, without it the picture is drawn opaque.
int DrawImageAt(int x, int y, int handle, int use_alpha);
// Draws scaled and rotated (radians, clockwise on screen) about the picture's centre,
// the centre placed at (x, y). Each screen pixel takes the nearest picture pixel.
int DrawImageRotated(int x, int y, double scale, double angle, int handle, int use_alpha);
// Draws the picture's point (pivot_x, pivot_y) at (x, y), scaled and rotated about it.
int DrawImageAboutPivot(int x, int y, int pivot_x, int pivot_y, double scale, double angle,
                        int handle, int use_alpha);

// ---- Pictures ---------------------------------------------------------------

// A PNG or JPEG into a new handle, or -1 (logged in "Log.txt").
int LoadImageFile(const char* path);
// Cuts a picture into cells of cell_w x cell_h, row by row, and fills
// handles[0 .. min(count, columns * rows) - 1]; the rest of the array is left as it was.
// Where a cell reaches past the picture's edge, it is transparent there.
int LoadImageSheet(const char* path, int count, int columns, int rows, int cell_w, int cell_h,
                   int* handles);
// Width and height of a picture; -1 for an invalid handle.
int GetImageSize(int handle, int* width, int* height);

// ---- Sound ------------------------------------------------------------------

constexpr int kPlayOnce = 0;
constexpr int kPlayLoop = 1;
// An Ogg Vorbis file with `voices` voices that can sound at once, or -1.
int LoadSoundFile(const char* path, int voices);
// Plays from the start on a free voice (or the oldest one), in the background.
int StartSound(int handle, int mode);
int StopSoundVoices(int handle);
// 1 while a voice of the sound plays, 0 otherwise, -1 for an invalid handle.
int IsSoundActive(int handle);
// 0 silent, 255 unity; in between a gain of 10 * log10(level / 255) dB.
int SetSoundLevel(int level, int handle);
// Where a looping sound goes on once it reaches its end, in milliseconds.
int SetSoundLoopStart(int milliseconds, int handle);

// ---- Input, random numbers, clock --------------------------------------------

// 256 bytes by DirectInput scan code, 1 for each key that is down.
int ReadAllKeys(unsigned char keys[256]);
// Waits until nothing is held, then until a key, mouse button or pad button is
// pressed; returns at once when the window is closed meanwhile.
int WaitForAnyInput();
// An integer from 0 to n inclusive (Mersenne Twister seeded from the clock).
int RandomUpTo(int n);
// Seconds since 1970-01-01 UTC, as the standard `time` gives it.
int64_t ReadCalendarClock();

// ---- Data files ----------------------------------------------------------------
// "Log.txt" in the working folder gets one line per failure, here and for pictures and
// sounds; where it cannot be written (a read-only or full folder, or no regular file
// there) the line goes to standard error instead.

// Reads at most `capacity` bytes from the start of `path` into `out` and returns the
// count read (0 for an empty file), or -1 when the file is missing, cannot be read, or
// is no regular file: a folder, a named pipe or a device is refused at once, never
// waited on. Every failure but a missing file is logged, and keeps the file from this
// run's saves (see WriteFileAtomically) until a later read finds it missing or reads it,
// or nothing stands at the path any more.
int ReadDataFile(const char* path, unsigned char* out, int capacity);

// Writes `size` bytes to `path` so that a crash never leaves a cut file: into a
// temporary file of its own beside it (so two copies of the game saving at once never
// share one), flushed and synced, then renamed over the old one. A symbolic link is
// followed to the file it names (link after link; one that names nothing yet names the
// file to create), so the link stays and its file gets the bytes. On failure the old
// file is left as it was, the temporary is removed and the reason is logged. The new
// file takes the permissions of the one it replaces. A file that this run found but
// could not read is not written while something still stands at its path: it is kept
// as found, and the log says so. Temporaries of this file that a crash left are removed
// once they are ten minutes old. 0 on success, -1 on failure.
int WriteFileAtomically(const char* path, const unsigned char* data, int size);

// ---- Scan codes the game reads ----------------------------------------------------

constexpr int kKeyQ = 16;
constexpr int kKeyR = 19;
constexpr int kKeyReturn = 28;
constexpr int kKeyD = 32;
constexpr int kKeySpace = 57;
constexpr int kKeyUp = 200;
constexpr int kKeyLeft = 203;
constexpr int kKeyRight = 205;
constexpr int kKeyDown = 208;
