// PNG files through the kit's picture loading, whole and as sheets, then drawn.
// libpng refuses a chunk whose checksum is wrong, and a mutation nearly always
// makes it wrong, so each input is also tried with its checksums made right:
// that lets changed sizes and chunk contents reach the decoding behind them.
#include <zlib.h>

#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

constexpr size_t kSignatureSize = 8;

uint32_t ReadBigEndian(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Rewrites the checksum of every whole chunk; true when any changed.
bool RepairChunkChecksums(std::vector<uint8_t>& png) {
  bool changed = false;
  size_t at = kSignatureSize;
  while (at + 12 <= png.size()) {
    const size_t length = ReadBigEndian(&png[at]);
    if (length > png.size() - at - 12) break;
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, &png[at + 4], static_cast<uInt>(length + 4)));
    uint8_t* stored = &png[at + 8 + length];
    if (ReadBigEndian(stored) != crc) {
      changed = true;
      for (int i = 0; i < 4; ++i) stored[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
    at += length + 12;
  }
  return changed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzScratchDir();
  WriteFuzzFile("fuzz.png", data, size);
  FuzzPictureFile("fuzz.png");
  std::vector<uint8_t> repaired(data, data + size);
  if (RepairChunkChecksums(repaired)) {
    WriteFuzzFile("fuzz.png", repaired.data(), repaired.size());
    FuzzPictureFile("fuzz.png");
  }
  return 0;
}
