// Drawing pieces for the story pages: the seed capsule, vines and leaves,
// flames, hills and people, hearts and thought bubbles.
#pragma once

#include <cstdint>

#include "image.h"

namespace assetgen {

enum class CapsuleState { Sleeping, Glowing, Cracked, Falling };

// The heroine's seed capsule, `length` pixels long, tilted by `angle` radians.
void DrawCapsule(Image& img, float cx, float cy, float length, float angle, CapsuleState state);
// A vine from (x0, y0) towards (x1, y1), waving, with leaves along it.
void DrawVine(Image& img, float x0, float y0, float x1, float y1, float width, float wave,
              uint32_t seed);
void DrawLeaf(Image& img, float x, float y, float length, float angle, Rgba color);
void DrawFlower(Image& img, float x, float y, float r, Rgba petal);
// Flames rising from the bottom of the region up to `height`.
void DrawFlames(Image& img, int x0, int x1, int bottom, float height, uint32_t seed, float redness);
// Rolling green hills from `horizon` down, with a river if asked.
void DrawHills(Image& img, float horizon, bool river, uint32_t seed);
// A small person waving.
void DrawPerson(Image& img, float x, float feet, float height, Rgba clothes);
void DrawHeart(Image& img, float cx, float cy, float size, Rgba color);
// A thought bubble with its trail of small circles towards (tx, ty).
void DrawThought(Image& img, float cx, float cy, float r, float tx, float ty);
// Small rocks scattered about a line (the belt of debris).
void DrawRocks(Image& img, float x0, float y0, float x1, float y1, int count, float spread,
               uint32_t seed);
void DrawTree(Image& img, float x, float ground, float height);
// A dotted path along a gentle curve through the given points.
void DrawDottedPath(Image& img, const float* xs, const float* ys, int count, Rgba color);
// Darkens the page towards its edges.
void Vignette(Image& img, float strength);

}  // namespace assetgen
