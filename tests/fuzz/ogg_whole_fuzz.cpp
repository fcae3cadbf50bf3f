// Fuzz entry point: a sound file short enough to be decoded whole at load.
#include "sound_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlaySoundBytes(data, size, false);
  return 0;
}
