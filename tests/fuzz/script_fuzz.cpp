// The headless runner's script parser. Besides not crashing, a script it
// accepts must be one the runner can play: the runner sets keys[code] in a
// 256-byte array, counts frames down from a positive number and opens file
// names whole (a NUL inside one would cut it short).
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tools/headless/script.h"

namespace {

bool Playable(const ScriptCommand& c, int previous_line) {
  if (c.line <= previous_line) return false;
  switch (c.kind) {
    case ScriptCommand::Keys:
      if (c.frames < 1 || c.frames > 9999999) return false;
      for (int code : c.scan_codes) {
        if (code < 0 || code > 255) return false;
      }
      return c.path.empty();
    case ScriptCommand::Shot:
    case ScriptCommand::State:
      return !c.path.empty() && c.path.find('\0') == std::string::npos && c.scan_codes.empty();
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ScriptParse parse = ParseScript(std::string(reinterpret_cast<const char*>(data), size));
  if (parse.error_line != 0) {
    // A refused script names its line and says why.
    if (parse.error_line < 0 || parse.error.empty()) std::abort();
    return 0;
  }
  int previous_line = 0;
  for (const ScriptCommand& c : parse.commands) {
    if (!Playable(c, previous_line)) std::abort();
    previous_line = c.line;
  }
  return 0;
}
