// Deterministic value noise for textures: the same seed gives the same picture
// on every run and every machine.
#pragma once

#include <cstdint>

namespace assetgen {

uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed);
// 0..1 from integer coordinates.
float HashUnit(int x, int y, uint32_t seed);
// Smooth value noise, 0..1.
float ValueNoise(float x, float y, uint32_t seed);
// Several octaves of value noise, 0..1.
float Fbm(float x, float y, int octaves, uint32_t seed);

// A small random sequence with a fixed start, for placing things.
struct Sequence {
  uint32_t state;
  explicit Sequence(uint32_t seed) : state(seed * 2654435761u + 1u) {}
  uint32_t Next();
  float Unit();  // 0..1
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
};

}  // namespace assetgen
