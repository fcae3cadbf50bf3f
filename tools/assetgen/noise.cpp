/*
 * Gives deterministic pseudo-random values from integer arithmetic, so textures and placements
 * repeat exactly for a seed. Hash mixes lattice coordinates with a seed, HashUnit maps that to
 * 0..1, ValueNoise smoothly interpolates the lattice values and Fbm sums octaves of it. Sequence
 * is a separate xorshift generator whose state advances on each call.
 */
#include "noise.h"

#include <cmath>

namespace assetgen {

uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed) {
  uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

float HashUnit(int x, int y, uint32_t seed) {
  // The top 24 bits fit a float exactly, so results run from 0 to just under 1 in steps of 2^-24.
  return (Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) >> 8) / 16777216.0f;
}

float ValueNoise(float x, float y, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  // Smoothstep 3t²−2t³ has zero slope at each lattice point, which hides the grid seams.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  float a = HashUnit(ix, iy, seed), b = HashUnit(ix + 1, iy, seed);
  float c = HashUnit(ix, iy + 1, seed), d = HashUnit(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed offset, so octaves are not scaled copies of each other.
    sum += amp * ValueNoise(x, y, seed + i * 101u);
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  // Dividing by the summed amplitudes keeps the range 0..1: three octaves give norm 0.5 + 0.25 +
  // 0.125 = 0.875.
  return sum / norm;
}

uint32_t Sequence::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

float Sequence::Unit() {
  return (Next() >> 8) / 16777216.0f;
}

}  // namespace assetgen
