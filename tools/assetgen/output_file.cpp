/*
 * Checks every output file against the catalogue, the game's list of paths, and reports failures
 * to stderr. SetOutputRoot fixes the directory that relative paths are joined to; OpenOutput
 * refuses any path not in the catalogue, CheckPictureSize compares picture sizes with it, and
 * CheckAllWritten confirms at the end that each entry exists on disk.
 */
#include "output_file.h"

#include <filesystem>
#include <mutex>

namespace assetgen {

namespace {
// Read by every task without a lock, so it has to be set before worker threads start.
std::string g_root = ".";
std::mutex g_report_mutex;
}  // namespace

void SetOutputRoot(const std::string& root) {
  g_root = root;
}

void ReportFailure(std::string_view relative_path, std::string_view what) {
  // The lock keeps reports from parallel tasks from interleaving on stderr.
  std::lock_guard<std::mutex> lock(g_report_mutex);
  std::fprintf(stderr, "virello-assetgen: %.*s: %.*s\n", static_cast<int>(relative_path.size()),
               relative_path.data(), static_cast<int>(what.size()), what.data());
}

const CatalogueEntry* FindCatalogueEntry(std::string_view relative_path) {
  for (const CatalogueEntry& entry : kCatalogue)
    if (entry.path == relative_path) return &entry;
  return nullptr;
}

bool CheckPictureSize(std::string_view relative_path, int w, int h) {
  const CatalogueEntry* entry = FindCatalogueEntry(relative_path);
  // Paths not in the catalogue and entries with width 0 pass unchecked.
  if (!entry || entry->width == 0 || (entry->width == w && entry->height == h)) return true;
  ReportFailure(relative_path, "picture size differs from the catalogue");
  return false;
}

bool CheckAllWritten() {
  bool ok = true;
  for (const CatalogueEntry& entry : kCatalogue) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(g_root) / std::string(entry.path),
                                          error)) {
      ReportFailure(entry.path, "was not written");
      ok = false;
    }
  }
  return ok;
}

FILE* OpenOutput(std::string_view relative_path) {
  if (!FindCatalogueEntry(relative_path)) {
    ReportFailure(relative_path, "is not a file the game loads");
    return nullptr;
  }
  std::filesystem::path full = std::filesystem::path(g_root) / std::string(relative_path);
  std::error_code error;
  // A failure here is not reported on its own; fopen then fails and reports it.
  std::filesystem::create_directories(full.parent_path(), error);
  FILE* file = std::fopen(full.c_str(), "wb");
  if (!file) ReportFailure(relative_path, "cannot open for writing");
  return file;
}

bool CloseOutput(FILE* file, std::string_view relative_path) {
  // The error flag is read before fclose, and fclose can fail on its own while flushing buffered
  // data.
  bool ok = std::ferror(file) == 0;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) ReportFailure(relative_path, "write failed");
  return ok;
}

}  // namespace assetgen
