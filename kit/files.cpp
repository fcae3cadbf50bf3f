// Whole-file reads for the decoders and crash-safe writes for the game's data files.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit/kit.h"
#include "kit/kit_internal.h"

bool ReadWholeFile(const char* path, size_t max_bytes, std::vector<uint8_t>& out,
                   std::string& reason) {
  out.clear();
  FILE* file = std::fopen(path, "rb");
  if (!file) {
    reason = std::strerror(errno);
    return false;
  }
  uint8_t chunk[65536];
  bool ok = true;
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file);
    if (got > 0) {
      if (out.size() + got > max_bytes) {
        reason = "file too large";
        ok = false;
        break;
      }
      out.insert(out.end(), chunk, chunk + got);
    }
    if (got < sizeof chunk) {
      if (std::ferror(file)) {
        reason = "read error";
        ok = false;
      }
      break;
    }
  }
  std::fclose(file);
  if (!ok) out.clear();
  return ok;
}

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Writes all bytes, or as many as a probe fault allows; false on any shortfall.
bool WriteAll(int fd, const unsigned char* data, size_t size, int fault_after) {
  size_t allowed = size;
  if (fault_after >= 0 && static_cast<size_t>(fault_after) < size) allowed = fault_after;
  size_t done = 0;
  while (done < allowed) {
    const ssize_t n = ::write(fd, data + done, allowed - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return fault_after < 0;
}

}  // namespace

int WriteFileAtomically(const char* path, const unsigned char* data, int size) {
  KitState& kit = Kit();
  const int fault = kit.fail_next_write;
  kit.fail_next_write = -1;
  if (!path || size < 0 || (size > 0 && !data)) return -1;

  // A temporary file from an earlier crash is simply truncated and reused.
  const std::string temp = std::string(path) + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    KitLog(path, std::string("cannot write: ") + std::strerror(errno));
    return -1;
  }
  bool ok = WriteAll(fd, data, static_cast<size_t>(size), fault);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), path) == 0;
  if (!ok) {
    KitLog(path, "write failed, old file kept");
    ::unlink(temp.c_str());
    return -1;
  }
  // Make the rename itself durable; a folder that cannot be opened still holds the file.
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}
