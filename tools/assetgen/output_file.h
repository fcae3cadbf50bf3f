// Opens an output file under the output folder, making its folders first.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "catalogue_paths.h"

namespace assetgen {

// The output folder, set once by main before any file is written.
void SetOutputRoot(const std::string& root);
// The catalogue's entry for a path, or null when the game loads no such file.
const CatalogueEntry* FindCatalogueEntry(std::string_view relative_path);
// Opens root/relative_path for binary writing; reports and returns null on
// failure, and refuses any path the catalogue does not list.
FILE* OpenOutput(std::string_view relative_path);
// Closes the file; false (with a message) if anything failed while writing.
bool CloseOutput(FILE* file, std::string_view relative_path);
// Whether a picture of w x h suits the catalogue's entry (free sizes always do);
// reports a mismatch.
bool CheckPictureSize(std::string_view relative_path, int w, int h);
// Every catalogue file under the output folder; reports each one missing.
bool CheckAllWritten();
// Reports a failure for the given file on stderr.
void ReportFailure(std::string_view relative_path, std::string_view what);

}  // namespace assetgen
