// Runs the headless runner binary on a script and reads what it wrote.
#pragma once

#include <string>

struct RunnerResult {
  int exit_code;
  std::string errors;  // what it printed on standard error
  std::string output;  // and on standard output
};

// Writes `script` to DIR/script.txt and runs virello-headless with --root DIR.
RunnerResult RunHeadless(const std::string& dir, const std::string& script,
                         const std::string& extra_args = "");

// RunHeadless with every file the runner writes limited to 512 bytes, as on a
// disk that is all but full: a write past that fails with "File too large".
// Standard error is limited too, which a message or two fits.
RunnerResult RunHeadlessOnFullDisk(const std::string& dir, const std::string& script);

// Runs virello-headless with these arguments (quoted for the shell), keeping its
// standard error and output in DIR. A runner still running after five minutes is killed and
// reads as exit code 124, so one that waits forever fails its test instead of
// hanging the suite.
RunnerResult RunHeadlessWith(const std::string& dir, const std::string& args);

// The checked-in script from power-on to the first play frame of a new game
// (tools/scripts/to_first_play_frame.txt), which the benchmark and the
// screenshot tour play too.
std::string ScriptToFirstPlayFrame();

std::string ReadText(const std::string& path);
// The whole number under `key` in a state dump, or -9999 when absent.
long long JsonInt(const std::string& json, const std::string& key);
// The numbers of the array under `key`, comma-separated, or "" when absent.
std::string JsonArray(const std::string& json, const std::string& key);
