// Fuzz entry point: any sound file through the streaming decoder that long tunes use.
#include "sound_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlaySoundBytes(data, size, true);
  return 0;
}
