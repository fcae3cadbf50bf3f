// virello-headless: runs the real game with no window and no sound device,
// fed by a script of held keys, and writes screenshots and state dumps.
//
//   virello-headless --root DIR [--seed N] [--clock UNIX_SECONDS] --script FILE
//
// Exit codes: 0 when the script ran out or the game ended; 1 when the script
// cannot be read (missing, not a regular file, too large) or the root folder
// cannot be entered; 2 for a malformed script line or usage; 3 when a shot or
// state dump cannot be written, which ends the run at that line.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// Far above any script written by hand or generated (one short line a frame
// is under 2 MB an hour of play); a larger file is no script but a wrong
// path, and reading it stops once it passes this size.
constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;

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

// Writes a state dump; false when any of it failed to reach the file. A write
// that fails only when the buffer is flushed (a full disk) shows in fclose.
bool WriteText(const std::string& path, const std::string& text) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written;
}

// Output files are named relative to where the runner was started, not to
// the game's folder.
std::string Resolve(const std::string& start_dir, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return start_dir + "/" + path;
}

// Feeds the script to the kit one frame at a time. Screenshots and state
// dumps run between frames, when the kit asks for the next frame's keys. A
// write that fails ends the script there.
class ScriptPlayer {
 public:
  ScriptPlayer(std::vector<ScriptCommand> commands, const Game& g, std::string script,
               std::string start_dir)
      : commands_(std::move(commands)),
        game_(g),
        script_(std::move(script)),
        start_dir_(std::move(start_dir)) {}

  bool NextFrame(unsigned char keys[256]) {
    while (next_ < commands_.size() && !failed_) {
      const ScriptCommand& cmd = commands_[next_];
      if (cmd.kind != ScriptCommand::Keys) {
        failed_ = !Write(cmd);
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

  bool failed() const { return failed_; }

 private:
  bool Write(const ScriptCommand& cmd) {
    const std::string path = Resolve(start_dir_, cmd.path);
    errno = 0;
    const bool written =
        cmd.kind == ScriptCommand::Shot
            ? ProbeWritePng(path.c_str(), ProbePresentedFrame(), kScreenWidth, kScreenHeight) == 0
            : WriteText(path, GameStateJson(game_, ProbeFrameCount()));
    if (!written) {
      std::fprintf(stderr, "virello-headless: %s:%d: cannot write %s: %s\n", script_.c_str(),
                   cmd.line, path.c_str(), errno != 0 ? std::strerror(errno) : "write failed");
    }
    return written;
  }

  std::vector<ScriptCommand> commands_;
  const Game& game_;
  std::string script_;
  std::string start_dir_;
  size_t next_ = 0;
  int frames_used_ = 0;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return Usage("bad arguments");

  // Read as the kit reads its assets: a named pipe is refused instead of waited
  // on, and a device such as /dev/zero never read without end.
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ProbeReadWholeFile(options.script.c_str(), kMaxScriptBytes, bytes, why)) {
    std::fprintf(stderr, "virello-headless: cannot read script %s: %s\n", options.script.c_str(),
                 why.c_str());
    return 1;
  }
  ScriptParse parse = ParseScript(std::string(bytes.begin(), bytes.end()));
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
  ScriptPlayer player(std::move(parse.commands), game, options.script, start_dir);
  ProbeSetHeadless(true);
  ProbeSetRandomSeed(options.seed);
  ProbeSetCalendarClock(options.clock);
  ProbeSetKeySource([&player](unsigned char keys[256]) { return player.NextFrame(keys); });
  RunGame(game);
  return player.failed() ? 3 : 0;
}
