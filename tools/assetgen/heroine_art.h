// The heroine in pixel art, and a pixel-exact enlargement for the story pages.
#pragma once

#include "image.h"

namespace assetgen {

// Standing with a glowing seed in her hands: 40 x 56.
Image HeroineStanding();
// Arms up, a flower open in her hair: 42 x 62.
Image HeroineCheering();
// Each pixel becomes factor x factor pixels.
Image ScaleNearest(const Image& src, int factor);

}  // namespace assetgen
