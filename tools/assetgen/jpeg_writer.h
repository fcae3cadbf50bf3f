// Writes a canvas as a baseline JPEG (opaque: transparency is flattened on a
// very dark blue, never pure black).
#pragma once

#include <string_view>

#include "image.h"

namespace assetgen {

bool WriteJpeg(std::string_view path, const Image& image, int quality = 90);

}  // namespace assetgen
