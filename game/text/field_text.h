// Text fields of the data files' records hold a zero-terminated text when the
// game wrote them, but a damaged file may fill a field to its end. Drawing
// goes through a copy that always ends, so nothing reads past the field.
#pragma once

#include <cstddef>
#include <cstring>

template <size_t N>
void CopyFieldText(const char (&field)[N], char (&out)[N + 1]) {
  std::memcpy(out, field, N);
  out[N] = '\0';
}
