#include "support/runner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

RunnerResult RunHeadless(const std::string& dir, const std::string& script,
                         const std::string& extra_args) {
  {
    std::ofstream out(dir + "/script.txt");
    out << script;
  }
  return RunHeadlessWith(
      dir, "--root \"" + dir + "\" --script \"" + dir + "/script.txt\" " + extra_args);
}

RunnerResult RunHeadlessWith(const std::string& dir, const std::string& args) {
  const std::string errors_path = dir + "/runner-errors.txt";
  const std::string command = std::string("timeout 300 \"") + VIRELLO_HEADLESS_BIN + "\" " + args +
                              " 2>\"" + errors_path + "\"";
  const int status = std::system(command.c_str());
  RunnerResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.errors = ReadText(errors_path);
  return result;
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
