// Fuzz entry point: a sound file short enough to be decoded whole at load.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzScratchDir();
  WriteFuzzFile("fuzz.ogg", data, size);
  FuzzSoundFile("fuzz.ogg", false);
  return 0;
}
