// Where the runner's shots and state dumps go.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Writes a shot or state dump to `path` through `put`, which returns false when
// its output failed. Only a regular file, or a path where nothing is yet, is
// written: a named pipe would hold the run until something read it, and a device
// or a folder is no place for a picture. False with the reason otherwise, or when
// any of the output failed to reach the file.
bool WriteOutputFile(const std::string& path, const std::function<bool(FILE*)>& put,
                     std::string* why);
