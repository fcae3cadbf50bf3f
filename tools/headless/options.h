// The runner's command line.
#pragma once

#include <cstdint>
#include <string>

struct RunnerOptions {
  std::string root = ".";
  std::string script;
  uint32_t seed = 1;
  int64_t clock = 1700000000;  // a fixed moment, so runs repeat exactly
  // With a count, the CPU time of the script's last that many frames is printed
  // on standard output when the script runs out (0: not measured).
  int64_t cpu_frames = 0;
};

// Fills `options` from the arguments; false with what is wrong in `why`.
bool ParseRunnerOptions(int argc, char** argv, RunnerOptions* options, std::string* why);
