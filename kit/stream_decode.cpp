// A stream voice's frames: its tune from its own decoder, turn after turn of a loop,
// and a short loop's stretch from memory once it has been decoded.
#include <algorithm>
#include <cstring>

#include "kit/sound_internal.h"

namespace {

// Keeps what the decoder hands out from the loop frame on while it runs on unbroken
// from there; `stretch` is what the sound has from the loop frame to its end.
void HoldFrames(HeldLoop& held, int64_t loop_frame, int64_t stretch, int64_t first,
                const int16_t* frames, int count) {
  if (held.from != loop_frame) {
    held = HeldLoop{};
    held.from = loop_frame;
    held.frames.reserve(static_cast<size_t>(stretch) * 2);
  }
  const int64_t have = held.from + static_cast<int64_t>(held.frames.size() / 2);
  if (held.whole || have < first || have >= first + count) return;
  const int64_t skip = have - first;
  if (static_cast<int64_t>(held.frames.size() / 2) + count - skip > kHeldLoopFrames) return;
  held.frames.insert(held.frames.end(), frames + skip * 2, frames + count * 2);
}

}  // namespace

int DecodeStreamChunk(const std::string& path, OggStream& ogg, HeldLoop& held, bool restart,
                      bool loop, int64_t loop_frame, int16_t* out, int max_frames,
                      bool& reached_end) {
  reached_end = false;
  if (restart) {
    held.playing = false;
    if (ogg.open && !SeekOgg(ogg, 0)) CloseOgg(ogg);
  }
  if (!ogg.open) {
    std::string reason;
    if (!OpenOgg(path, ogg, reason)) {
      reached_end = true;
      return 0;
    }
  }
  // A short stretch is kept as the decoder first goes through it, and every turn
  // after plays it from memory: however few frames it has, a turn then decodes none.
  const int64_t stretch = PlayedOggFrames(ogg) - loop_frame;
  const bool hold = loop && stretch > 0 && stretch <= kHeldLoopFrames;
  int done = 0;
  int empty_loops = 0;  // a loop that yields nothing would spin forever
  while (done < max_frames) {
    if (held.playing) {
      const size_t held_frames = held.frames.size() / 2;
      if (held.next >= held_frames) {  // a turn is over
        held.next = 0;
        // The game moved the loop point: the decoder takes the loop over again.
        held.playing = held.from == loop_frame;
        if (!held.playing && !SeekOgg(ogg, loop_frame)) {
          reached_end = true;
          break;
        }
        continue;
      }
      const size_t count =
          std::min(static_cast<size_t>(max_frames - done), held_frames - held.next);
      std::memcpy(out + done * 2, held.frames.data() + held.next * 2, count * 2 * sizeof(int16_t));
      held.next += count;
      done += static_cast<int>(count);
      continue;
    }
    const int64_t first = ogg.next_frame;
    const int got = ReadOggFrames(ogg, out + done * 2, 2, max_frames - done);
    if (got > 0) {
      if (hold) HoldFrames(held, loop_frame, stretch, first, out + done * 2, got);
      done += got;
      empty_loops = 0;
      continue;
    }
    if (got < 0 || !loop || ++empty_loops > 1) {
      reached_end = true;
      break;
    }
    // The end: the held stretch plays if it runs unbroken from the loop frame to here.
    const int64_t held_frames = static_cast<int64_t>(held.frames.size() / 2);
    if (hold && held.from == loop_frame && held_frames > 0 &&
        held.from + held_frames == ogg.next_frame) {
      held.whole = held.playing = true;
      held.next = 0;
    } else if (!SeekOgg(ogg, loop_frame)) {
      reached_end = true;
      break;
    }
  }
  return done;
}
