// virello-headless: runs the real game with no window and no sound device,
// fed by a script of held keys, and writes screenshots and state dumps.
//
//   virello-headless --root DIR [--seed N] [--clock UNIX_SECONDS] [--cpu-frames N]
//                    --script FILE
//
// Exit codes: 0 when the script ran out or the game ended; 1 when the script
// cannot be read (missing, not a regular file, too large) or the root folder
// cannot be entered; 2 for a malformed script line or bad arguments; 3 when a
// shot or state dump cannot be written, which ends the run at that line.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "game/core/frame_loop.h"
#include "kit/kit_probe.h"
#include "tools/headless/options.h"
#include "tools/headless/output_file.h"
#include "tools/headless/script.h"
#include "tools/headless/state_json.h"

namespace {

// Far above any script written by hand or generated (one short line a frame
// is under 2 MB an hour of play); a larger file is no script but a wrong
// path, and reading it stops once it passes this size.
constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;

int Usage(const std::string& why) {
  std::fprintf(stderr,
               "virello-headless: bad arguments: %s\nusage: virello-headless --root DIR "
               "[--seed N] [--clock UNIX_SECONDS] [--cpu-frames N] --script FILE\n",
               why.c_str());
  return 2;
}

// Output files are named relative to where the runner was started, not to
// the game's folder.
std::string Resolve(const std::string& start_dir, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return start_dir + "/" + path;
}

int64_t CountFrames(const std::vector<ScriptCommand>& commands) {
  int64_t frames = 0;
  for (const ScriptCommand& cmd : commands) frames += cmd.frames;
  return frames;
}

// CPU seconds of the whole process, every thread (the music's decoder too).
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Feeds the script to the kit one frame at a time. Screenshots and state
// dumps run between frames, when the kit asks for the next frame's keys. A
// write that fails ends the script there.
class ScriptPlayer {
 public:
  ScriptPlayer(std::vector<ScriptCommand> commands, int64_t frames, const Game& g,
               std::string script, std::string start_dir, int64_t cpu_frames)
      : commands_(std::move(commands)),
        game_(g),
        script_(std::move(script)),
        start_dir_(std::move(start_dir)),
        frames_left_(frames),
        cpu_frames_(cpu_frames) {}

  bool NextFrame(unsigned char keys[256]) {
    // The kit asks for a frame's keys as the frame starts, and once more when
    // the script has run out: between the two lie exactly the frames measured.
    if (cpu_frames_ > 0 && frames_left_ == cpu_frames_) cpu_start_ = ProcessCpuSeconds();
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
      --frames_left_;
      return true;
    }
    if (!failed_ && cpu_start_ >= 0) {
      std::printf("cpu seconds of the last %lld frames: %.6f\n",
                  static_cast<long long>(cpu_frames_), ProcessCpuSeconds() - cpu_start_);
    }
    return false;
  }

  bool failed() const { return failed_; }

 private:
  bool Write(const ScriptCommand& cmd) {
    const std::string path = Resolve(start_dir_, cmd.path);
    std::string why;
    const bool written = WriteOutputFile(
        path,
        [&](FILE* out) {
          if (cmd.kind == ScriptCommand::Shot) {
            return ProbeWritePngTo(out, ProbePresentedFrame(), kScreenWidth, kScreenHeight) == 0;
          }
          const std::string text = GameStateJson(game_, ProbeFrameCount());
          return std::fwrite(text.data(), 1, text.size(), out) == text.size();
        },
        &why);
    if (!written) {
      std::fprintf(stderr, "virello-headless: %s:%d: cannot write %s: %s\n", script_.c_str(),
                   cmd.line, path.c_str(), why.c_str());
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
  int64_t frames_left_;
  int64_t cpu_frames_;
  double cpu_start_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  RunnerOptions options;
  std::string why;
  if (!ParseRunnerOptions(argc, argv, &options, &why)) return Usage(why);

  // Read as the kit reads its assets: a named pipe is refused instead of waited
  // on, and a device such as /dev/zero never read without end.
  std::vector<uint8_t> bytes;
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
  const int64_t script_frames = CountFrames(parse.commands);
  if (options.cpu_frames > script_frames) {
    return Usage("--cpu-frames " + std::to_string(options.cpu_frames) + " is more than the " +
                 std::to_string(script_frames) + " frames of the script");
  }

  char start_dir[4096];
  if (getcwd(start_dir, sizeof start_dir) == nullptr) return 1;
  if (chdir(options.root.c_str()) != 0) {
    std::fprintf(stderr, "virello-headless: cannot enter %s\n", options.root.c_str());
    return 1;
  }

  static Game game{};
  ScriptPlayer player(std::move(parse.commands), script_frames, game, options.script, start_dir,
                      options.cpu_frames);
  ProbeSetHeadless(true);
  ProbeSetRandomSeed(options.seed);
  ProbeSetCalendarClock(options.clock);
  ProbeSetKeySource([&player](unsigned char keys[256]) { return player.NextFrame(keys); });
  RunGame(game);
  return player.failed() ? 3 : 0;
}
