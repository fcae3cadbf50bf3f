// Small readers of the kit's journals, shared by the scene tests.
#pragma once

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
