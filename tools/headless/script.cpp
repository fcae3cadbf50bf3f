#include "tools/headless/script.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "kit/kit_probe.h"

namespace {

// A whole count from 1 to 9999999: "30" or, for keys, "x30".
bool ParseCount(const std::string& word, int* count) {
  if (word.empty() || word.size() > 7) return false;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  *count = std::atoi(word.c_str());
  return *count > 0;
}

// The last word of a keys line is a count when it is an x and digits: "x30",
// and "x0" too, which is a bad count, not a key (no key is named so).
bool IsCountWord(const std::string& word) {
  return word.size() > 1 && (word[0] == 'x' || word[0] == 'X') &&
         word.find_first_not_of("0123456789", 1) == std::string::npos;
}

}  // namespace

int ScanCodeForKeyName(const std::string& name) {
  return ProbeKeyCode(name.c_str());
}

ScriptParse ParseScript(const std::string& text) {
  ScriptParse result;
  std::istringstream lines(text);
  std::string line;
  int line_no = 0;
  while (std::getline(lines, line)) {
    ++line_no;
    // Taken whole, a NUL would cut a file name short, so the line is refused.
    if (line.find('\0') != std::string::npos) {
      result.error_line = line_no;
      result.error = "a NUL byte in the line";
      return result;
    }
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words_in(line);
    std::vector<std::string> words;
    for (std::string w; words_in >> w;) words.push_back(w);
    if (words.empty()) continue;

    ScriptCommand cmd;
    cmd.line = line_no;
    auto fail = [&](const std::string& why) {
      result.error_line = line_no;
      result.error = why;
    };
    const std::string verb = words[0];
    if (verb == "keys") {
      cmd.kind = ScriptCommand::Keys;
      cmd.frames = 1;
      for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (i + 1 == words.size() && IsCountWord(w)) {
          if (ParseCount(w.substr(1), &cmd.frames)) break;
          fail("frame count \"" + w + "\" must be from x1 to x9999999");
          return result;
        }
        const int code = ScanCodeForKeyName(w);
        if (code < 0) {
          fail("unknown key \"" + w + "\"");
          return result;
        }
        cmd.scan_codes.push_back(code);
      }
      if (cmd.scan_codes.empty()) {
        fail("keys needs at least one key");
        return result;
      }
    } else if (verb == "idle") {
      cmd.kind = ScriptCommand::Keys;
      if (words.size() != 2 || !ParseCount(words[1], &cmd.frames)) {
        fail("idle needs one frame count from 1 to 9999999");
        return result;
      }
    } else if (verb == "shot" || verb == "state") {
      cmd.kind = verb == "shot" ? ScriptCommand::Shot : ScriptCommand::State;
      if (words.size() != 2) {
        fail(verb + " needs one file name");
        return result;
      }
      cmd.path = words[1];
    } else {
      fail("unknown command \"" + verb + "\"");
      return result;
    }
    result.commands.push_back(cmd);
  }
  return result;
}
