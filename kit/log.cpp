// The kit's log: one line per failure, so a player's report can say which file
// was missing or damaged. Opened and closed per line so nothing is lost on a crash.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "kit/kit_internal.h"

namespace {

// Appends the line to "Log.txt" the way the kit opens every file: a named pipe
// (which would wait for a reader forever), a device or a folder there is refused.
bool AppendToLogFile(const std::string& line) {
  const int fd = ::open("Log.txt", O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat info;
  bool written = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  for (size_t done = 0; written && done < line.size();) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) written = false;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) written = false;
  return written;
}

}  // namespace

void KitLog(const std::string& path, const std::string& reason) {
  const std::string line = path + ": " + reason + "\n";
  // Where the log cannot be written (a read-only or full folder), the line would
  // otherwise be lost, a failed save with it.
  if (!AppendToLogFile(line)) std::fputs(line.c_str(), stderr);
}
