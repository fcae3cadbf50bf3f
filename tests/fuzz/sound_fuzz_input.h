// Shared by the Ogg fuzz entry points: outside bytes go through the kit's sound
// loading, playing (looping and once), mixing and stopping, headless, and every
// sound is released again so that millions of runs do not grow.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/kit.h"
#include "kit/kit_probe.h"

// libvorbisfile 1.3.7 leaks the headers it has read when opening a damaged chained
// file fails (its search for the links returns without clearing them), and nothing
// of ours can free them. Leaks from inside the library are let through here; the
// kit's own use of it (every open matched by a clear) is held to account by the
// kit sound tests, which run with leak checking and no such allowance.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libvorbis";
}

// One temporary folder for the whole process; the kit's Log.txt lands there too.
// It goes when the process ends normally.
inline const std::string& SoundFuzzFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/virello_sound_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    return std::string(pattern);
  }();
  static const bool cleaned_at_exit = [] {
    return std::atexit([] {
             std::remove((SoundFuzzFolder() + "/input.ogg").c_str());
             std::remove((SoundFuzzFolder() + "/Log.txt").c_str());
             rmdir(SoundFuzzFolder().c_str());
           }) == 0;
  }();
  (void)cleaned_at_exit;
  return folder;
}

// Plays `data` as a sound file; `streamed` sends it through the streaming decoder
// whatever its length, instead of decoding it whole at load.
inline void PlaySoundBytes(const uint8_t* data, size_t size, bool streamed) {
  static const bool started = [] {
    ProbeSetHeadless(true);
    return InitializeKit() == 0;
  }();
  if (!started) std::abort();
  const std::string path = SoundFuzzFolder() + "/input.ogg";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  // The working folder is restored after: a replay run reads its corpus by relative paths.
  const int home = open(".", O_RDONLY | O_DIRECTORY);
  if (home < 0 || chdir(SoundFuzzFolder().c_str()) != 0) std::abort();
  ProbeSetWholeDecodeSeconds(streamed ? 0 : -1);
  const int handle = LoadSoundFile(path.c_str(), 2);
  if (handle > 0) {
    static int16_t out[2048 * 2];
    SetSoundLoopStart(40, handle);
    StartSound(handle, kPlayLoop);
    ProbeMixAudio(out, 1500);
    StartSound(handle, kPlayOnce);
    for (int i = 0; i < 3; ++i) ProbeMixAudio(out, 2048);
    PresentFrame();  // moves the voices on without output, as a headless game does
    SetSoundLevel(100, handle);
    StopSoundVoices(handle);
    StartSound(handle, kPlayOnce);
    ProbeMixAudio(out, 1024);
  }
  // Releases every sound; handles start from 1 again.
  ShutdownKit();
  if (InitializeKit() != 0) std::abort();
  std::remove("Log.txt");
  if (fchdir(home) != 0) std::abort();
  close(home);
}
