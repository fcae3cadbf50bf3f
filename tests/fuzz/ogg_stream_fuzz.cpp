// Fuzz entry point: any sound file through the streaming decoder that long tunes use.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzScratchDir();
  WriteFuzzFile("fuzz.ogg", data, size);
  FuzzSoundFile("fuzz.ogg", true);
  return 0;
}
