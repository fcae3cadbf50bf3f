// Shared pieces of the space pictures: skies with nebulae, and shaded planets
// that the planet cards, the title and the story pages all draw from.
#pragma once

#include <cstdint>

#include "image.h"

namespace assetgen {

// A night sky over the whole image: gradient, nebula clouds and stars.
void SpaceSky(Image& image, Rgba top, Rgba bottom, Rgba nebula, float nebula_amount, uint32_t seed,
              int stars);

enum class PlanetKind {
  Pluto,
  Neptune,
  Uranus,
  Saturn,
  Jupiter,
  Mars,
  Earth,
  Venus,
  Mercury,
  Moon
};

// A lit sphere of the given kind centred at (cx, cy), light from the upper
// left; with its thin atmosphere where it has one. `spin` turns the surface.
void DrawPlanet(Image& image, PlanetKind kind, float cx, float cy, float r, float spin = 0);
// Saturn's rings: the half behind the planet, or the half in front of it.
void DrawRings(Image& image, float cx, float cy, float r, bool front);
// The sun: limb-darkened disc with granulation and a wide corona.
void DrawSun(Image& image, float cx, float cy, float r, float corona);

}  // namespace assetgen
