// The kit's log: one line per failure, so a player's report can say which file
// was missing or damaged. Opened and closed per line so nothing is lost on a crash.
#include <cstdio>

#include "kit/kit_internal.h"

void KitLog(const std::string& path, const std::string& reason) {
  FILE* log = std::fopen("Log.txt", "a");
  if (!log) return;
  std::fprintf(log, "%s: %s\n", path.c_str(), reason.c_str());
  std::fclose(log);
}
