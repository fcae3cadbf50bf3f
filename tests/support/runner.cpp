#include "support/runner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

std::string WriteScriptAndArgs(const std::string& dir, const std::string& script) {
  std::ofstream out(dir + "/script.txt");
  out << script;
  return "--root \"" + dir + "\" --script \"" + dir + "/script.txt\" ";
}

// `shell_setup` runs in the shell that starts the runner, before it.
RunnerResult RunInShell(const std::string& dir, const std::string& args,
                        const std::string& shell_setup) {
  const std::string errors_path = dir + "/runner-errors.txt";
  const std::string output_path = dir + "/runner-output.txt";
  const std::string command = shell_setup + "timeout 300 \"" + VIRELLO_HEADLESS_BIN + "\" " + args +
                              " 2>\"" + errors_path + "\" >\"" + output_path + "\"";
  const int status = std::system(command.c_str());
  RunnerResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.errors = ReadText(errors_path);
  result.output = ReadText(output_path);
  return result;
}

}  // namespace

RunnerResult RunHeadless(const std::string& dir, const std::string& script,
                         const std::string& extra_args) {
  return RunHeadlessWith(dir, WriteScriptAndArgs(dir, script) + extra_args);
}

RunnerResult RunHeadlessOnFullDisk(const std::string& dir, const std::string& script) {
  // One block is 512 bytes in dash's ulimit and 1024 in bash's; either is far
  // below a shot or a state dump. An ignored SIGXFSZ turns the signal that would
  // kill the writer into a failed write.
  return RunInShell(dir, WriteScriptAndArgs(dir, script), "trap '' XFSZ; ulimit -f 1; ");
}

RunnerResult RunHeadlessWith(const std::string& dir, const std::string& args) {
  return RunInShell(dir, args, "");
}

std::string ScriptToFirstPlayFrame() {
  return ReadText(VIRELLO_SCRIPTS_DIR "/to_first_play_frame.txt");
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

long long JsonInt(const std::string& json, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\": (-?[0-9]+)"))) return -9999;
  return std::stoll(m[1]);
}

std::string JsonArray(const std::string& json, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\": \\[([-0-9,]*)\\]"))) return "";
  return m[1];
}
