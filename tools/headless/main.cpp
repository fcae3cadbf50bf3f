// virello-headless: runs the real game with no window and no sound device,
// fed by a script of held keys, and writes screenshots and state dumps.
//
//   virello-headless --root DIR [--seed N] [--clock UNIX_SECONDS] --script FILE
//
// Exit codes: 0 when the script ran out or the game ended, 1 when the script
// or the root folder cannot be opened, 2 for a malformed script line or usage.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "game/core/frame_loop.h"
#include "kit/kit_probe.h"
#include "tools/headless/script.h"
#include "tools/headless/state_json.h"

namespace {

struct Options {
  std::string root = ".";
  std::string script;
  uint32_t seed = 1;
  int64_t clock = 1700000000;  // a fixed moment, so runs repeat exactly
};

int Usage(const char* why) {
  std::fprintf(stderr,
               "virello-headless: %s\nusage: virello-headless --root DIR [--seed N] "
               "[--clock UNIX_SECONDS] --script FILE\n",
               why);
  return 2;
}

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (arg == "--root") {
      o->root = value;
    } else if (arg == "--script") {
      o->script = value;
    } else if (arg == "--seed") {
      o->seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
    } else if (arg == "--clock") {
      o->clock = std::strtoll(value, nullptr, 10);
    } else {
      return false;
    }
  }
  return !o->script.empty();
}

// Output files are named relative to where the runner was started, not to
// the game's folder.
std::string Resolve(const std::string& start_dir, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return start_dir + "/" + path;
}

// Feeds the script to the kit one frame at a time. Screenshots and state
// dumps run between frames, when the kit asks for the next frame's keys.
class ScriptPlayer {
 public:
  ScriptPlayer(std::vector<ScriptCommand> commands, const Game& g, std::string start_dir)
      : commands_(std::move(commands)), game_(g), start_dir_(std::move(start_dir)) {}

  bool NextFrame(unsigned char keys[256]) {
    while (next_ < commands_.size()) {
      const ScriptCommand& cmd = commands_[next_];
      if (cmd.kind != ScriptCommand::Keys) {
        Write(cmd);
        ++next_;
        continue;
      }
      std::memset(keys, 0, 256);
      for (int code : cmd.scan_codes) keys[code] = 1;
      if (++frames_used_ >= cmd.frames) {
        frames_used_ = 0;
        ++next_;
      }
      return true;
    }
    return false;
  }

 private:
  void Write(const ScriptCommand& cmd) {
    const std::string path = Resolve(start_dir_, cmd.path);
    if (cmd.kind == ScriptCommand::Shot) {
      if (ProbeWritePng(path.c_str(), ProbePresentedFrame(), kScreenWidth, kScreenHeight) != 0) {
        std::fprintf(stderr, "virello-headless: line %d: cannot write %s\n", cmd.line,
                     path.c_str());
      }
      return;
    }
    std::ofstream out(path);
    out << GameStateJson(game_, ProbeFrameCount());
    if (!out) {
      std::fprintf(stderr, "virello-headless: line %d: cannot write %s\n", cmd.line, path.c_str());
    }
  }

  std::vector<ScriptCommand> commands_;
  const Game& game_;
  std::string start_dir_;
  size_t next_ = 0;
  int frames_used_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return Usage("bad arguments");

  std::ifstream script_file(options.script);
  if (!script_file) {
    std::fprintf(stderr, "virello-headless: cannot read script %s\n", options.script.c_str());
    return 1;
  }
  std::stringstream text;
  text << script_file.rdbuf();
  ScriptParse parse = ParseScript(text.str());
  if (parse.error_line != 0) {
    std::fprintf(stderr, "virello-headless: %s:%d: %s\n", options.script.c_str(), parse.error_line,
                 parse.error.c_str());
    return 2;
  }

  char start_dir[4096];
  if (getcwd(start_dir, sizeof start_dir) == nullptr) return 1;
  if (chdir(options.root.c_str()) != 0) {
    std::fprintf(stderr, "virello-headless: cannot enter %s\n", options.root.c_str());
    return 1;
  }

  static Game game{};
  ScriptPlayer player(std::move(parse.commands), game, start_dir);
  ProbeSetHeadless(true);
  ProbeSetRandomSeed(options.seed);
  ProbeSetCalendarClock(options.clock);
  ProbeSetKeySource([&player](unsigned char keys[256]) { return player.NextFrame(keys); });
  RunGame(game);
  return 0;
}
