// Whole-file reads for the decoders, small reads for the game's data files, and
// crash-safe writes for the data files.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "kit/kit.h"
#include "kit/kit_internal.h"

FILE* OpenRegularFile(const char* path, std::string& reason) {
  if (!path) {
    reason = "no path";
    return nullptr;
  }
  // Without O_NONBLOCK, opening a named pipe would wait for a writer forever.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    reason = "is a folder";
    errno = EISDIR;
  } else if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
    errno = EINVAL;
  } else {
    // A regular file never blocks anyway; the flag is cleared so that the stream
    // behaves as an ordinary one.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
      FILE* file = ::fdopen(fd, "rb");
      if (file) return file;
    }
    reason = std::strerror(errno);
  }
  const int error = errno;
  ::close(fd);
  errno = error;
  return nullptr;
}

bool ReadWholeFile(const char* path, size_t max_bytes, std::vector<uint8_t>& out,
                   std::string& reason) {
  out.clear();
  FILE* file = OpenRegularFile(path, reason);
  if (!file) return false;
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

// Remembers how the last read of a data file ended: a file that was there but
// could not be read is kept from that run's saves; a missing one or one read is not.
void NoteDataFileRead(const char* path, bool unread, const std::string& reason) {
  std::vector<KitState::UnreadFile>& unread_files = Kit().unread_files;
  std::erase_if(unread_files, [&](const KitState::UnreadFile& f) { return f.path == path; });
  if (unread) unread_files.push_back({path, reason});
}

const KitState::UnreadFile* FindUnreadFile(const char* path) {
  for (const KitState::UnreadFile& f : Kit().unread_files) {
    if (f.path == path) return &f;
  }
  return nullptr;
}

}  // namespace

int ReadDataFile(const char* path, unsigned char* out, int capacity) {
  if (!path || capacity < 0 || (capacity > 0 && !out)) return -1;
  KitState& kit = Kit();
  const bool fault = kit.fail_next_read_of == path;
  if (fault) kit.fail_next_read_of.clear();
  std::string reason;
  FILE* file = OpenRegularFile(path, reason);
  if (!file) {
    // The first start finds no data file: that is no fault worth a line.
    const bool missing = errno == ENOENT;
    NoteDataFileRead(path, !missing, reason);
    if (!missing) KitLog(path, "not read: " + reason);
    return -1;
  }
  const size_t got = std::fread(out, 1, static_cast<size_t>(capacity), file);
  const bool failed = std::ferror(file) != 0 || fault;
  std::fclose(file);
  NoteDataFileRead(path, failed, "read error");
  if (failed) {
    KitLog(path, "not read: read error");
    return -1;
  }
  return static_cast<int>(got);
}

namespace {

// Temporary files are "<file>.virello-save.<process id>.<attempt>": a name no other
// program makes, and one that differs between two copies of the game saving at once.
constexpr const char* kTemporaryTag = ".virello-save.";
// Earlier builds wrote through "<file>.tmp"; a crash of one may have left it.
constexpr const char* kEarlierTemporarySuffix = ".tmp";
constexpr int kTemporaryAttempts = 100;
// A save takes milliseconds; a temporary this old was left by a crash, never by a
// copy of the game that is still writing it.
constexpr time_t kStaleTemporarySeconds = 10 * 60;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder == ".") return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsOurTemporaryName(const std::string& entry, const std::string& file_name) {
  const std::string prefix = file_name + kTemporaryTag;
  if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return false;
  return entry.find_first_not_of("0123456789.", prefix.size()) == std::string::npos;
}

// Removes `name` (in the folder `folder_fd` stands for) when it is a regular file that
// has not been touched for minutes, so a copy of the game saving right now keeps its
// temporary. A link of that name is neither followed nor removed.
void RemoveIfStale(int folder_fd, const char* name, time_t now) {
  struct stat info;
  if (::fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISREG(info.st_mode) || now - info.st_mtime < kStaleTemporarySeconds) return;
  ::unlinkat(folder_fd, name, 0);
}

// Removes the temporaries a crash left of the file a save replaces: only names that
// nothing but this game makes, beside `target`, wherever a link led there. The
// earlier "<file>.tmp" is taken only beside the data file's own plain name, in the
// working folder where those builds wrote it: in a folder a link leads into, that
// name may be a file of the player's own.
void RemoveStaleTemporaries(const std::string& path, const std::string& target) {
  const time_t now = std::time(nullptr);
  if (path.find('/') == std::string::npos) {
    RemoveIfStale(AT_FDCWD, (path + kEarlierTemporarySuffix).c_str(), now);
  }
  DIR* folder = ::opendir(FolderOf(target).c_str());
  if (!folder) return;
  const std::string file_name = NameOf(target);
  while (const dirent* entry = ::readdir(folder)) {
    if (IsOurTemporaryName(entry->d_name, file_name)) {
      RemoveIfStale(::dirfd(folder), entry->d_name, now);
    }
  }
  ::closedir(folder);
}

// Creates a temporary file of a name nobody else holds, beside the file. O_EXCL
// never opens what stands at the name already, a symbolic link included.
int CreateTemporary(const std::string& path, std::string& temp) {
  const std::string stem = path + kTemporaryTag + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    temp = stem + std::to_string(attempt);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The system's own limit on the links followed in one path.
constexpr int kMostLinksFollowed = 40;

// The file a save replaces: a symbolic link is followed (a relative target from the
// link's folder, link after link), so that the player's file gets the new content and
// the link keeps pointing at it. A link to nothing yet names the file to create.
// `permissions` are those of the regular file found there, or -1 for none. False
// with the reason for a chain that never ends, or a link to what is no regular file
// (a device or a pipe must never be replaced).
bool FindFileToReplace(const std::string& path, std::string& target, int& permissions,
                       std::string& reason) {
  target = path;
  permissions = -1;
  bool through_link = false;
  for (int followed = 0;; ++followed) {
    struct stat info;
    if (::lstat(target.c_str(), &info) != 0) return true;
    if (!S_ISLNK(info.st_mode)) {
      if (S_ISREG(info.st_mode)) permissions = info.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
      if (!through_link || S_ISREG(info.st_mode)) return true;
      reason = "the link leads to no regular file";
      return false;
    }
    if (followed == kMostLinksFollowed) {
      reason = std::strerror(ELOOP);
      return false;
    }
    char link[PATH_MAX];
    const ssize_t size = ::readlink(target.c_str(), link, sizeof link);
    if (size <= 0 || static_cast<size_t>(size) >= sizeof link) {
      reason = size < 0 ? std::strerror(errno) : "unreadable link";
      return false;
    }
    const std::string next(link, static_cast<size_t>(size));
    target = next[0] == '/' ? next : InFolder(FolderOf(target), next);
    through_link = true;
  }
}

// Writes all bytes, or as many as a probe fault allows; false with errno set on any
// shortfall. The probe's fault stands for a full disk.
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
  if (fault_after >= 0) errno = ENOSPC;
  return fault_after < 0;
}

}  // namespace

int WriteFileAtomically(const char* path, const unsigned char* data, int size) {
  KitState& kit = Kit();
  const int fault = kit.fail_next_write;
  kit.fail_next_write = -1;
  if (!path || size < 0 || (size > 0 && !data)) return -1;
  if (const KitState::UnreadFile* unread = FindUnreadFile(path)) {
    // Once nothing stands at the path (the folder that was there has gone, say), no
    // content of the player's can be lost, and the save makes the file as on a first start.
    struct stat info;
    if (::stat(path, &info) == 0 || errno != ENOENT) {
      KitLog(path, "not saved: this run could not read it (" + unread->reason +
                       "), so it is kept as it was");
      return -1;
    }
    NoteDataFileRead(path, false, "");
  }
  std::string target;
  std::string reason;
  int permissions = -1;
  if (!FindFileToReplace(path, target, permissions, reason)) {
    KitLog(path, "cannot save: " + reason + "; the old file is kept");
    return -1;
  }

  RemoveStaleTemporaries(path, target);
  std::string temp;
  const int fd = CreateTemporary(target, temp);
  if (fd < 0) {
    KitLog(path, std::string("cannot save: ") + std::strerror(errno));
    return -1;
  }
  // The first failing step's errno says why; later clean-up calls must not change it.
  int error = 0;
  // The new file keeps who may read the one it replaces (a player's 0600 stays 0600);
  // a file made new gets what every new file gets.
  if (permissions >= 0 && ::fchmod(fd, static_cast<mode_t>(permissions)) != 0) error = errno;
  if (error == 0 && (!WriteAll(fd, data, static_cast<size_t>(size), fault) || ::fsync(fd) != 0)) {
    error = errno;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    KitLog(path, std::string("cannot save: ") + std::strerror(error) + "; the old file is kept");
    return -1;
  }
  // Make the rename itself durable; a folder that cannot be opened still holds the file.
  const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}
