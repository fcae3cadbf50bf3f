// State shared between the kit's own files. Nothing outside kit/ includes this.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_probe.h"

// An allocator whose resize leaves new elements unset: a decoder writes every pixel
// right away, so zeroing them first would only cost start-up time.
template <typename T>
struct UnsetOnResize : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UnsetOnResize<U>;
  };
  UnsetOnResize() = default;
  template <typename U>
  UnsetOnResize(const UnsetOnResize<U>&) noexcept {}
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};
using PixelBuffer = std::vector<uint32_t, UnsetOnResize<uint32_t>>;

// One loaded picture (or one cell of a sheet) as 0xAARRGGBB pixels, row by row.
struct KitPicture {
  int width = 0;
  int height = 0;
  PixelBuffer pixels;
  std::string path;
  int cell = -1;  // the sheet cell it was cut from, -1 for a whole picture
};

struct KitState {
  // Settings that may be made before InitializeKit.
  bool headless = false;
  bool windowed = true;
  std::string caption;
  int icon_resource = 0;

  bool initialized = false;
  bool window_closed = false;

  std::vector<uint32_t> back_buffer = std::vector<uint32_t>(kScreenWidth * kScreenHeight);
  std::vector<uint32_t> presented = std::vector<uint32_t>(kScreenWidth * kScreenHeight);
  int blend_mode = kBlendNone;
  int blend_param = 0;

  std::vector<KitPicture> pictures;  // handle h lives at index h - 1

  unsigned char keys[256] = {};  // held keys of the current frame
  // Keys pressed since the last ReadAllKeys: a tap shorter than a frame still
  // counts as held in the next frame, as it would for a player watching the screen.
  unsigned char tapped_keys[256] = {};
  ProbeKeySource key_source;
  std::function<void()> frame_hook;
  int64_t frame_count = 0;

  bool seed_fixed = false;
  uint32_t seed = 0;
  std::mt19937 random;
  bool clock_fixed = false;
  int64_t clock = 0;

  bool journals_enabled = false;
  bool rasterize = true;            // tests that read only the journals may skip the pixels
  bool reference_painting = false;  // the plain per-pixel painting, for comparisons
  std::vector<DrawCall> draw_journal;
  std::vector<SoundCall> sound_journal;
  std::vector<std::string> caption_journal;

  int fail_next_write = -1;
  std::string fail_next_read_of;  // the data file whose next read fails part-way

  // Data files this run found but could not read, with the reason: their saves are
  // refused, so that a file the game never saw is not replaced by a table that
  // lacks its content. The last read of a path decides.
  struct UnreadFile {
    std::string path;
    std::string reason;
  };
  std::vector<UnreadFile> unread_files;
};

KitState& Kit();
KitPicture* FindPicture(int handle);

// log.cpp: one line "path: reason" appended to "Log.txt", or written to standard
// error where "Log.txt" cannot be written.
void KitLog(const std::string& path, const std::string& reason);

// files.cpp: opens a regular file for reading in binary, without ever waiting: a
// folder ("is a folder"), a named pipe or a device ("not a regular file") is refused,
// as is what cannot be opened (strerror's text). Null with the reason on refusal,
// errno then being ENOENT when nothing stands at the path.
FILE* OpenRegularFile(const char* path, std::string& reason);
// Reads a whole regular file, refusing anything above max_bytes.
bool ReadWholeFile(const char* path, size_t max_bytes, std::vector<uint8_t>& out,
                   std::string& reason);

// The largest picture the kit takes. The game's largest, a story strip of
// 4480 x 240, is about a quarter of this; a file declaring more is refused from its
// header, before any pixel buffer exists, so a small damaged file cannot make the
// game claim hundreds of megabytes.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = 4LL * 1024 * 1024;
bool PictureSizeAllowed(int64_t width, int64_t height);

// Where a decoder puts its rows: straight into the pixels of the picture the kit
// keeps, or, for a sheet, through one reused row that is cut into the cells.
struct PictureTarget {
  int width = 0;  // set by StartPicture from the header
  int height = 0;
  PixelBuffer pixels;  // the whole picture, or a sheet's one row
  bool sheet = false;
  int columns = 0;
  int cell_w = 0;
  int cell_h = 0;
  std::vector<KitPicture> cells;  // made, at their full size, before decoding starts
};
// images.cpp, for the decoders: StartPicture once the header gives an allowed size;
// then, from the top row down, row y is written as `width` 0xAARRGGBB pixels into
// PictureRow and handed over with FinishPictureRow.
void StartPicture(PictureTarget& target, int width, int height);
uint32_t* PictureRow(PictureTarget& target, int y);
void FinishPictureRow(PictureTarget& target, int y);

// png_io.cpp / jpeg_decode.cpp: decode from memory; false with a reason on any fault.
// A fault the decoder worked around (a cut JPEG, filled with grey) leaves a warning.
bool IsPngData(const std::vector<uint8_t>& data);
bool IsJpegData(const std::vector<uint8_t>& data);
bool DecodePng(const std::vector<uint8_t>& data, PictureTarget& target, std::string& reason);
bool DecodeJpeg(const std::vector<uint8_t>& data, PictureTarget& target, std::string& reason,
                std::string& warning);

// icon.cpp: the window icon the kit draws for resource 101, 32 x 32 ARGB.
constexpr int kIconSide = 32;
void DrawKitIcon(uint32_t* pixels);

// window.cpp: the SDL side of the lifetime, frames and events (windowed mode only).
bool OpenWindow(std::string& reason);
void CloseWindow();
void ApplyCaption();
void ApplyIcon();
void ShowBackBuffer();
void PaceFrame();
// Handles pending events; with wait_while_inactive it also waits while the window is
// minimised or not focused. Returns true once the window is closed.
bool HandleWindowEvents(bool wait_while_inactive);
void WaitForEventsBriefly();
// Key, mouse and pad presses seen by the event pump so far.
uint64_t WindowPressCount();

// keymap.cpp: SDL scancode to DirectInput scan code (0 when the key has none).
int DirectInputCodeForScancode(int sdl_scancode);
bool AnyPadButtonDown();
void OpenGamePads();
void CloseGamePads();

// sound.cpp / mixer.cpp
bool StartAudio(std::string& reason);  // opens the device and the stream worker (windowed mode)
void StopAudio();
void ReleaseSounds();
bool AudioDeviceOpen();
// Mixes `frames` stereo frames at 44100 Hz into out (or only advances the voices when
// out is null). Takes the audio lock itself.
void MixAudio(int16_t* out, int frames);
int CountActiveVoices(int handle);

// misc.cpp
void SeedRandom();

// Journals.
void JournalDraw(const DrawCall& call);
void JournalSound(SoundOp op, int handle, int value, const char* path);
