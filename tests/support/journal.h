// Small readers of the kit's journals, shared by the scene tests.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_probe.h"

// Sound calls of one kind on one handle since the journals were last cleared.
inline int CountSound(SoundOp op, int handle) {
  int count = 0;
  for (const SoundCall& c : ProbeSoundJournal()) count += c.op == op && c.handle == handle ? 1 : 0;
  return count;
}

// The first 1:1 draw of a picture since the journals were last cleared, or null.
inline const DrawCall* FindDraw(int handle) {
  for (const DrawCall& c : ProbeDrawJournal()) {
    if (c.op == DrawOp::At && c.handle == handle) return &c;
  }
  return nullptr;
}

// The 1:1 draws since the journals were last cleared whose picture covers a pixel of
// the screen, by the sizes of the pictures loaded (so the game needs its real ones).
inline std::vector<DrawCall> DrawsOnScreen() {
  std::vector<DrawCall> shown;
  for (const DrawCall& c : ProbeDrawJournal()) {
    int width = 0;
    int height = 0;
    if (c.op != DrawOp::At || GetImageSize(c.handle, &width, &height) != 0) continue;
    const int64_t right = static_cast<int64_t>(c.x) + width;
    const int64_t bottom = static_cast<int64_t>(c.y) + height;
    if (c.x < kScreenWidth && right > 0 && c.y < kScreenHeight && bottom > 0) shown.push_back(c);
  }
  return shown;
}
