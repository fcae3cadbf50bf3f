#include "tools/headless/options.h"

#include <cstddef>

namespace {

// The latest moment --clock takes: the last second of the year 9999. It holds
// every date a computer's clock shows with room to spare, and keeps the game's
// count of seconds since its reference date far inside its integers.
constexpr int64_t kLatestClock = 253402300799;
// A benchmark measures a few thousand frames; a million is hours of play.
constexpr int64_t kMostCpuFrames = 1000000;

// A whole number from `lowest` to `highest` written in decimal digits only: no
// sign, space or trailing text, which strtoul and strtoll would pass over.
bool ParseWholeNumber(const std::string& text, int64_t lowest, int64_t highest, int64_t* value) {
  if (text.empty() || text.size() > 18) return false;  // 18 digits cannot overflow
  int64_t sum = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    sum = sum * 10 + (c - '0');
  }
  if (sum < lowest || sum > highest) return false;
  *value = sum;
  return true;
}

}  // namespace

bool ParseRunnerOptions(int argc, char** argv, RunnerOptions* options, std::string* why) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name != "--root" && name != "--script" && name != "--seed" && name != "--clock" &&
        name != "--cpu-frames") {
      *why = "unknown argument \"" + name + "\"";
      return false;
    }
    if (i + 1 >= argc) {
      *why = name + " needs a value";
      return false;
    }
    const std::string value = argv[++i];
    int64_t number = 0;
    const auto bad_number = [&](const char* range) {
      *why = name + " \"" + value + "\" is not a whole number from " + range;
      return false;
    };
    if (name == "--root") {
      options->root = value;
    } else if (name == "--script") {
      options->script = value;
    } else if (name == "--seed") {
      if (!ParseWholeNumber(value, 0, UINT32_MAX, &number)) return bad_number("0 to 4294967295");
      options->seed = static_cast<uint32_t>(number);
    } else if (name == "--clock") {
      if (!ParseWholeNumber(value, 0, kLatestClock, &number))
        return bad_number("0 to 253402300799");
      options->clock = number;
    } else {
      if (!ParseWholeNumber(value, 1, kMostCpuFrames, &number)) return bad_number("1 to 1000000");
      options->cpu_frames = number;
    }
  }
  if (options->script.empty()) {
    *why = "--script is needed";
    return false;
  }
  return true;
}
