#include "fuzz/fuzz_support.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/core/frame_loop.h"
#include "game/core/startup.h"
#include "kit/kit.h"
#include "kit/kit_probe.h"

namespace fs = std::filesystem;

namespace {

std::string& ScratchPath() {
  static std::string path;
  return path;
}

// A run that ends on a fault leaves its folder behind; the next run clears the
// folders of processes that are gone.
const std::string kScratchPrefix = "virello-fuzz-";

void RemoveFoldersOfEndedRuns(const fs::path& parent) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(parent, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kScratchPrefix, 0) != 0) continue;
    const std::string digits = name.substr(kScratchPrefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::strtol(digits.c_str(), nullptr, 10);
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
  }
}

void RemoveScratchDir() {
  std::error_code ec;
  fs::remove_all(ScratchPath(), ec);
}

// The keys RunFuzzFrame holds for the frame it runs.
unsigned char held_keys[256];

// Asset folders as the game looks for them beside its working directory.
constexpr const char* kAssetFolders[] = {"背景", "画像", "アニメ", "音楽", "効果音"};

void LinkGeneratedAssets() {
  for (const char* folder : kAssetFolders) {
    const fs::path source = fs::path(VIRELLO_FUZZ_ASSETS_DIR) / folder;
    std::error_code ec;
    if (fs::is_directory(source, ec)) fs::create_directory_symlink(source, folder, ec);
  }
}

// Draws a loaded picture at the corners of the screen and turned about two
// points; returns its pixel count (0 for no picture).
int64_t DrawEveryWay(int handle) {
  int width = 0;
  int height = 0;
  if (GetImageSize(handle, &width, &height) != 0) return 0;
  DrawImageAt(0, 0, handle, 1);
  DrawImageAt(kScreenWidth - width / 2, kScreenHeight - height / 2, handle, 0);
  SetBlendMode(kBlendAlpha, 128);
  DrawImageRotated(kScreenWidth / 2, kScreenHeight / 2, 0.5, 0.7, handle, 1);
  DrawImageAboutPivot(10, 20, width, height / 3, 1.5, -2.0, handle, 0);
  SetBlendMode(kBlendNone, 0);
  return int64_t{width} * height;
}

// Pictures and sounds are only given back when the kit shuts down.
void ReleaseEverything() {
  ShutdownKit();
  if (InitializeKit() != 0) std::abort();
}

// Starting the kit again costs more than decoding a small picture: the kit is
// restarted once the pictures it holds reach these bounds, so memory stays
// bounded either way.
constexpr int kMaxHeldPictures = 1000;
constexpr int64_t kMaxHeldPixels = 16 * 1024 * 1024;

void ReleasePicturesWhenMany(int loaded, int64_t pixels) {
  static int held_pictures = 0;
  static int64_t held_pixels = 0;
  held_pictures += loaded;
  held_pixels += pixels;
  if (held_pictures < kMaxHeldPictures && held_pixels < kMaxHeldPixels) return;
  ReleaseEverything();
  held_pictures = 0;
  held_pixels = 0;
}

}  // namespace

// libvorbisfile 1.3.7 leaks the headers it has read when opening a damaged chained
// file fails (its search for the links returns without clearing them), and nothing
// of ours can free them. What it leaks is named here: each link's codec setup
// (vorbis_info_init), its comments (vorbis_synthesis_headerin) and its list of
// serial numbers, allocated in a function of libvorbisfile's own that has no
// exported name, so the library itself is named for that one. Everything else
// those hold is reached from them, so it is not reported either. A decoder the kit
// forgets to clear still shows: the libogg buffers and libvorbis state that ov_clear
// frees are allocated below libvorbisfile, and the sanitizer's unwinding of those
// allocations stops inside libogg and libvorbis, which keep no frame pointers, before
// it reaches libvorbisfile, so none of these names matches them. kit_sound_test runs
// with no suppressions at all.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:vorbis_info_init\n"
         "leak:vorbis_synthesis_headerin\n"
         "leak:libvorbisfile.so\n";
}

void EnterFuzzScratchDir() {
  if (!ScratchPath().empty()) return;
  // In memory where the machine offers it: the screens save their files with an
  // fsync each time, which a disk makes slow.
  std::error_code ec;
  const fs::path parent = fs::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
  RemoveFoldersOfEndedRuns(parent);
  const fs::path made = parent / (kScratchPrefix + std::to_string(getpid()));
  fs::remove_all(made, ec);
  if (!fs::create_directory(made, ec) || chdir(made.c_str()) != 0) {
    std::perror("virello fuzz: scratch folder");
    std::abort();
  }
  ScratchPath() = made.string();
  std::atexit(RemoveScratchDir);
}

void WriteFuzzFile(const char* name, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(name, "wb");
  if (file == nullptr) {
    std::perror(name);
    std::abort();
  }
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

void ForgetKitLog() {
  std::remove("Log.txt");
}

void StartFuzzKit() {
  static bool started = false;
  if (started) return;
  started = true;
  EnterFuzzScratchDir();
  ProbeSetHeadless(true);
  ProbeSetRandomSeed(1);
  ProbeSetCalendarClock(1700000000);
  ProbeEnableJournals(false);
  ProbeSetKeySource([](unsigned char keys[256]) {
    for (int k = 0; k < 256; ++k) keys[k] = held_keys[k];
    return true;
  });
  if (InitializeKit() != 0) std::abort();
}

const Game& StartedFuzzGame() {
  static Game game{};
  static bool started = false;
  if (started) return game;
  started = true;
  StartFuzzKit();
  LinkGeneratedAssets();
  if (!StartUpGame(game) || PresentFrame() != 0) std::abort();
  // Painting the screens' full-size pictures would cost nearly all the time; the
  // positions the screens compute are still computed and checked, and the
  // picture targets paint their pixels.
  ProbeSetRasterize(false);
  ForgetKitLog();
  return game;
}

bool RunFuzzFrame(Game& g, std::initializer_list<int> keys) {
  for (unsigned char& k : held_keys) k = 0;
  for (int code : keys) held_keys[code] = 1;
  // The frame loop's own steps, less clearing and presenting the back buffer:
  // with no pixels painted they would only copy it.
  if (PumpWindowMessages() != 0) return false;
  UpdateKeyCounters(g);
  UpdateScene(g);
  if (g.quit_requested) return false;
  DrawScene(g);
  return true;
}

void FuzzPictureFile(const char* name) {
  StartFuzzKit();
  // Whole, then as sheets: one cell, a grid like the font sheets', and cells
  // cut from the picture's own size (so they meet its edges exactly).
  const int whole = LoadImageFile(name);
  int width = 0;
  int height = 0;
  GetImageSize(whole, &width, &height);
  struct Geometry {
    int count, columns, rows, cell_w, cell_h;
  };
  const Geometry geometries[] = {
      {1, 1, 1, 1, 1},
      {50, 10, 5, 16, 16},
      {4, 2, 2, width > 1 ? width / 2 : 1, height > 1 ? height / 2 : 1},
  };
  int loaded = whole > 0 ? 1 : 0;
  int64_t pixels = DrawEveryWay(whole);
  for (const Geometry& s : geometries) {
    int handles[64] = {};
    if (LoadImageSheet(name, s.count, s.columns, s.rows, s.cell_w, s.cell_h, handles) != 0) {
      continue;
    }
    for (int handle : handles) {
      if (handle <= 0) continue;
      ++loaded;
      pixels += DrawEveryWay(handle);
    }
  }
  ReleasePicturesWhenMany(loaded, pixels);
  ForgetKitLog();
}

void FuzzSoundFile(const char* name, bool streamed) {
  StartFuzzKit();
  ProbeSetWholeDecodeSeconds(streamed ? 0 : -1);
  const int handle = LoadSoundFile(name, 2);
  if (handle > 0) {
    static int16_t out[2048 * 2];
    SetSoundLoopStart(40, handle);
    StartSound(handle, kPlayLoop);
    ProbeMixAudio(out, 1500);
    // A loop point behind the decoder: the turns after go back into the file for it.
    SetSoundLoopStart(20, handle);
    for (int i = 0; i < 24; ++i) ProbeMixAudio(out, 2048);
    StartSound(handle, kPlayOnce);
    for (int i = 0; i < 3; ++i) ProbeMixAudio(out, 2048);
    PresentFrame();  // moves the voices on without output, as a headless game does
    SetSoundLevel(100, handle);
    StopSoundVoices(handle);
    StartSound(handle, kPlayOnce);
    ProbeMixAudio(out, 1024);
  }
  ReleaseEverything();
  ForgetKitLog();
}
