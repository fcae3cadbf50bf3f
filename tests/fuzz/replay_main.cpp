// Replays a fuzz target's corpus without libFuzzer: every file of each folder
// named on the command line (or a single file) goes through the entry point
// once, in name order, so the sanitizer suite re-checks every saved input.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// tools/fuzz.sh reports any single allocation above 128 MB as a fault (a small
// file must not make the kit reserve hundreds of MB); the replay under
// AddressSanitizer holds a saved input to the same bound.
extern "C" const char* __asan_default_options() {
  return "max_allocation_size_mb=128";
}
#endif

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER_OR_FILE...\n", argv[0]);
    return 2;
  }
  // Paths are made absolute first: the entry points change the working folder.
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const fs::path arg = fs::absolute(argv[i]);
    std::error_code ec;
    if (fs::is_directory(arg, ec)) {
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(arg, ec)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      if (files.empty()) {
        std::fprintf(stderr, "%s: no inputs in %s\n", argv[0], arg.c_str());
        return 1;
      }
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else if (fs::is_regular_file(arg, ec)) {
      inputs.push_back(arg);
    } else {
      std::fprintf(stderr, "%s: cannot read %s\n", argv[0], arg.c_str());
      return 1;
    }
  }
  for (const fs::path& input : inputs) {
    const std::vector<uint8_t> bytes = ReadBytes(input);
    std::fprintf(stderr, "replaying %s (%zu bytes)\n", input.filename().c_str(), bytes.size());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::printf("%zu inputs replayed with no fault\n", inputs.size());
  return 0;
}
