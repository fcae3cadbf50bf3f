// JPEG files through the kit's picture loading, whole and as sheets, then drawn.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzScratchDir();
  WriteFuzzFile("fuzz.jpg", data, size);
  FuzzPictureFile("fuzz.jpg");
  return 0;
}
