// Writes a canvas as an 8-bit RGBA PNG.
#pragma once

#include <string_view>

#include "image.h"

namespace assetgen {

bool WritePng(std::string_view path, const Image& image);

}  // namespace assetgen
