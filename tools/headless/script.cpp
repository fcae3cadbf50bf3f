#include "tools/headless/script.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

struct NamedKey {
  const char* name;
  int scan_code;
};

constexpr NamedKey kNamedKeys[] = {
    {"RETURN", 28}, {"ENTER", 28}, {"SPACE", 57}, {"UP", 200},    {"DOWN", 208},
    {"LEFT", 203},  {"RIGHT", 205}, {"ESCAPE", 1}, {"TAB", 15},   {"BACKSPACE", 14},
};

// Letters in DirectInput's order, which follows the keyboard's rows.
constexpr NamedKey kLetterKeys[] = {
    {"Q", 16}, {"W", 17}, {"E", 18}, {"R", 19}, {"T", 20}, {"Y", 21}, {"U", 22},
    {"I", 23}, {"O", 24}, {"P", 25}, {"A", 30}, {"S", 31}, {"D", 32}, {"F", 33},
    {"G", 34}, {"H", 35}, {"J", 36}, {"K", 37}, {"L", 38}, {"Z", 44}, {"X", 45},
    {"C", 46}, {"V", 47}, {"B", 48}, {"N", 49}, {"M", 50}};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A whole positive count: "30" or, for keys, "x30".
bool ParseCount(const std::string& word, int* count) {
  if (word.empty() || word.size() > 7) return false;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  *count = std::atoi(word.c_str());
  return *count > 0;
}

}  // namespace

int ScanCodeForKeyName(const std::string& raw_name) {
  const std::string name = Upper(raw_name);
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) return k.scan_code;
  }
  for (const NamedKey& k : kLetterKeys) {
    if (name == k.name) return k.scan_code;
  }
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') return 2 + (name[0] - '1');
  if (name == "0") return 11;
  return -1;
}

ScriptParse ParseScript(const std::string& text) {
  ScriptParse result;
  std::istringstream lines(text);
  std::string line;
  int line_no = 0;
  while (std::getline(lines, line)) {
    ++line_no;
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
        if (i + 1 == words.size() && w.size() > 1 && (w[0] == 'x' || w[0] == 'X') &&
            ParseCount(w.substr(1), &cmd.frames)) {
          break;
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
        fail("idle needs one positive frame count");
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
