// Runs the headless runner binary on a script and reads what it wrote.
#pragma once

#include <string>

struct RunnerResult {
  int exit_code;
  std::string errors;  // what it printed on standard error
};

// Writes `script` to DIR/script.txt and runs virello-headless with --root DIR.
RunnerResult RunHeadless(const std::string& dir, const std::string& script,
                         const std::string& extra_args = "");

// From power-on to the first play frame of a new game: the title fades in,
// "start", and each opening page is lifted, ended and faded out with RETURN.
constexpr const char* kScriptToFirstPlayFrame = R"(idle 255
keys RETURN
idle 1
keys RETURN
idle 1
keys RETURN
idle 84
keys RETURN
idle 1
keys RETURN
idle 84
keys RETURN
idle 1
keys RETURN
idle 84
)";

std::string ReadText(const std::string& path);
// The whole number under `key` in a state dump, or -9999 when absent.
long long JsonInt(const std::string& json, const std::string& key);
// The numbers of the array under `key`, comma-separated, or "" when absent.
std::string JsonArray(const std::string& json, const std::string& key);
