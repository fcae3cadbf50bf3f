// The runner's input script: one command a line, "#" starts a comment.
//   keys NAME... [xN]   hold these keys for N frames (default 1)
//   idle N              N frames with no key held
//   shot FILE.png       write the last presented frame
//   state FILE.json     write the game state
#pragma once

#include <string>
#include <vector>

struct ScriptCommand {
  enum Kind { Keys, Shot, State } kind;
  std::vector<int> scan_codes;  // Keys: the keys held (empty for idle)
  int frames = 0;               // Keys: how many frames
  std::string path;             // Shot, State
  int line = 0;
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  int error_line = 0;  // 0 when the whole script parsed
  std::string error;
};

ScriptParse ParseScript(const std::string& text);

// DirectInput scan code of a key name (RETURN, SPACE, UP, DOWN, LEFT, RIGHT, a
// letter or a digit, in any case), or -1.
int ScanCodeForKeyName(const std::string& name);
