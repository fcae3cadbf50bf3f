// Opens an output file under the output folder, making its folders first.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace assetgen {

// The output folder, set once by main before any file is written.
void SetOutputRoot(const std::string& root);
// Opens root/relative_path for binary writing; reports and returns null on failure.
FILE* OpenOutput(std::string_view relative_path);
// Closes the file; false (with a message) if anything failed while writing.
bool CloseOutput(FILE* file, std::string_view relative_path);
// Reports a failure for the given file on stderr.
void ReportFailure(std::string_view relative_path, std::string_view what);

}  // namespace assetgen
