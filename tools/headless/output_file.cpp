#include "tools/headless/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Opens the file for writing from its start. O_NONBLOCK makes the open of a
// named pipe with no reader fail at once (ENXIO) instead of waiting for one, and
// a regular file ignores it; a pipe with a reader, a device or anything else that
// opens is then refused by its type, before a byte is written or a file cut short.
FILE* OpenOutput(const std::string& path, std::string* why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    *why = errno == ENXIO ? "not a regular file" : std::strerror(errno);
    return nullptr;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    *why = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    *why = "not a regular file";
  } else if (::ftruncate(fd, 0) != 0) {
    *why = std::strerror(errno);
  } else if (FILE* file = ::fdopen(fd, "wb")) {
    return file;
  } else {
    *why = std::strerror(errno);
  }
  ::close(fd);
  return nullptr;
}

}  // namespace

bool WriteOutputFile(const std::string& path, const std::function<bool(FILE*)>& put,
                     std::string* why) {
  FILE* file = OpenOutput(path, why);
  if (!file) return false;
  errno = 0;
  const bool written = put(file);
  const int put_error = errno;
  // A write that fails only when the buffer is flushed (a full disk) shows here.
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  const int error = written ? errno : put_error;
  *why = error != 0 ? std::strerror(error) : "write failed";
  return false;
}
