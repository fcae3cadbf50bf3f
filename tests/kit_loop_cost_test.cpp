// What a streamed loop costs: the frames decoded for each frame played, wherever the
// loop point lies in its page, however short the stretch that loops and however the
// tune's pages mark their positions; and that every turn starts on its exact frame.
#include "kit/sound_internal.h"
#include "kit_test_util.h"

namespace {

constexpr int kRate = 44100;
constexpr int64_t kWindow = 10 * kRate;  // the play over which the cost is counted

// The frames each audio page of a one-stream file ends at, from its positions.
std::vector<int64_t> PageEnds(const std::string& path) {
  std::vector<int64_t> ends;
  const std::vector<std::vector<unsigned char>> pages = SplitOggPages(ReadBytes(path));
  for (size_t p = 2; p < pages.size(); ++p) ends.push_back(PageGranule(pages[p]));
  return ends;
}

void WriteTone(const std::string& path, int64_t frames, int64_t silent_from) {
  std::vector<float> samples = Tone(kRate, static_cast<double>(frames) / kRate, 300);
  samples.resize(static_cast<size_t>(frames), 0.0f);
  std::fill(samples.begin() + silent_from, samples.end(), 0.0f);
  WriteOgg(path, kRate, {samples});
}

// Only the last page carries a position: vorbisfile can place no other page.
void ClearPositionsButTheLast(const std::string& path) {
  std::vector<std::vector<unsigned char>> pages = SplitOggPages(ReadBytes(path));
  std::vector<unsigned char> bytes;
  for (size_t p = 0; p < pages.size(); ++p) {
    if (p >= 2 && p + 1 < pages.size()) SetPageGranule(pages[p], -1);
    bytes.insert(bytes.end(), pages[p].begin(), pages[p].end());
  }
  WriteBytes(path, bytes);
}

struct LoopCost {
  int64_t decoded = 0;  // in the window from the end of the first run through
  int64_t mismatches = 0;
  int loop_ms = 0;
};

// Plays the tune through once and on for the window, in game-frame steps, and checks
// every frame against vorbisfile's own decode.
LoopCost PlayLoop(const std::string& path, int64_t loop_frame) {
  LoopCost cost;
  const Decoded ref = DecodeReference(path);
  const int handle = LoadSoundFile(path.c_str(), 1);
  EXPECT_GT(handle, 0);
  // The loop start is in milliseconds: the frame on or after the one asked for, or
  // before it at the very end.
  int loop_ms = static_cast<int>((loop_frame * 1000 + kRate - 1) / kRate);
  if (int64_t{loop_ms} * kRate / 1000 >= ref.frames()) --loop_ms;
  SetSoundLoopStart(loop_ms, handle);
  const int64_t loop_start = int64_t{loop_ms} * kRate / 1000;
  cost.loop_ms = loop_ms;
  StartSound(handle, kPlayLoop);
  std::vector<int16_t> out(735 * 2);
  // The window opens before the decoder, which runs a ring ahead, first meets the end.
  const int64_t window_start = ref.frames() - kStreamRingFrames - kStreamChunkFrames;
  const int64_t total = window_start + kWindow;
  int64_t decoded_before = 0;
  for (int64_t done = 0; done < total; done += 735) {
    if (done <= window_start && window_start < done + 735) decoded_before = OggFramesDecoded();
    const int count = static_cast<int>(std::min<int64_t>(735, total - done));
    ProbeMixAudio(out.data(), count);
    for (int i = 0; i < count; ++i) {
      const int64_t frame = SourceFrame(ref, loop_start, done + i);
      if (out[i * 2] != ref.stereo[frame * 2] && ++cost.mismatches < 5)
        ADD_FAILURE() << "output frame " << done + i << " source frame " << frame;
    }
  }
  cost.decoded = OggFramesDecoded() - decoded_before;
  StopSoundVoices(handle);
  ProbeMixAudio(out.data(), 735);  // the stopped voice's fade-out
  return cost;
}

}  // namespace

// Loop points at the start, middle and end of a tune's first and last pages (a tune
// that ends in silence, whose last pages hold hundreds of tiny packets), stretches of
// a few frames, and a tune whose pages but the last carry no position. A turn decodes
// what it plays and at most two packets before its loop point, or nothing once a
// short stretch is kept: over ten seconds, never half as much again as plays.
TEST_F(KitTest, StreamedLoopsDecodeAboutWhatTheyPlay) {
  ProbeSetWholeDecodeSeconds(0);
  WriteTone("silent_end.ogg", 16 * kRate, 6 * kRate);
  const std::vector<int64_t> ends = PageEnds("silent_end.ogg");
  ASSERT_GE(ends.size(), 4u);
  const int64_t first_end = ends[0], last_start = ends[ends.size() - 2];
  const int64_t long_start = ends[ends.size() - 3], total = ends.back();
  struct Case {
    const char* what;
    std::string file;
    int64_t loop_frame;
  };
  std::vector<Case> cases = {
      {"start of the first page", "silent_end.ogg", 0},
      {"middle of the first page", "silent_end.ogg", first_end / 2},
      {"end of the first page", "silent_end.ogg", first_end - 1},
      {"start of a silent page", "silent_end.ogg", long_start},
      {"middle of a silent page", "silent_end.ogg", (long_start + last_start) / 2},
      {"start of the last page", "silent_end.ogg", last_start},
      {"middle of the last page", "silent_end.ogg", (last_start + total) / 2},
      {"end of the last page", "silent_end.ogg", total - 1},
  };
  // The latest page of a tone whose stretch is too long to keep.
  WriteTone("tone.ogg", 16 * kRate, 16 * kRate);
  int64_t late_start = 0;
  for (int64_t end : PageEnds("tone.ogg")) {
    if (16 * kRate - end > kHeldLoopFrames) late_start = end;
  }
  cases.push_back({"start of a page late in a tone", "tone.ogg", late_start});
  for (int64_t stretch : {1, 51, 4096}) {
    const std::string name = "stretch" + std::to_string(stretch) + ".ogg";
    WriteTone(name, 10 * kRate + stretch, 10 * kRate + stretch);
    cases.push_back({"a short stretch", name, 10 * kRate});
  }
  WriteTone("unplaced.ogg", 24 * kRate, 24 * kRate);
  ClearPositionsButTheLast("unplaced.ogg");
  cases.push_back({"pages without positions", "unplaced.ogg", 16 * kRate});

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " in " + c.file);
    const LoopCost cost = PlayLoop(c.file, c.loop_frame);
    EXPECT_EQ(cost.mismatches, 0);
    EXPECT_LE(cost.decoded, kWindow + kWindow / 2)
        << "loop at " << cost.loop_ms << " ms: " << static_cast<double>(cost.decoded) / kWindow
        << " frames decoded per frame played";
  }
}

// A decoder needs the packet before a frame to prime itself, and a page's first packet
// may have begun on the page before: a loop point on the first frames of a page starts
// exactly, from the packets just before it, never from the start of the tune.
TEST_F(KitTest, LoopsOnAPagesFirstFramesStartFromThePacketsBefore) {
  ProbeSetWholeDecodeSeconds(0);
  WriteTone("tone.ogg", 16 * kRate, 16 * kRate);
  const std::vector<int64_t> ends = PageEnds("tone.ogg");
  int64_t longest_page = ends[0];
  for (size_t p = 1; p < ends.size(); ++p)
    longest_page = std::max(longest_page, ends[p] - ends[p - 1]);
  int tried = 0;
  for (int64_t end : ends) {
    if (16 * kRate - end <= kHeldLoopFrames) break;  // a stretch kept in memory needs no seek
    SCOPED_TRACE(end);
    const LoopCost cost = PlayLoop("tone.ogg", end);
    EXPECT_EQ(cost.mismatches, 0);
    // At most two turns in the window, each after at most a page and two packets.
    EXPECT_LE(cost.decoded, kWindow + 2 * (longest_page + 2 * 8192));
    ++tried;
  }
  EXPECT_GE(tried, 2);
}

// A link at another rate than the first is left out of play and out of the count of
// frames: a loop point past it counts only the frames that play, whether the tune is
// streamed or decoded whole.
TEST_F(KitTest, ALoopPastASkippedLinkCountsOnlyTheFramesThatPlay) {
  WriteChainedOgg("skip.ogg", {{kRate, 1, 4.0}, {kRate / 2, 1, 3.0}, {kRate, 1, 8.0}});
  for (int whole_decode_seconds : {20, 0}) {
    SCOPED_TRACE(whole_decode_seconds);
    ProbeSetWholeDecodeSeconds(whole_decode_seconds);
    const LoopCost cost = PlayLoop("skip.ogg", 6 * kRate);  // 2 s into the third link
    EXPECT_EQ(cost.mismatches, 0);
  }
}

// A kept stretch belongs to its loop point. When the game moves the point while the
// stretch plays from memory, the turn under way (with what the decoder has already
// put ahead of the mixer) plays out, every turn after starts at the new point, and
// once the decoder has gone through the new stretch it is kept in its turn.
TEST_F(KitTest, AKeptLoopFollowsItsLoopPointWhenItMoves) {
  ProbeSetWholeDecodeSeconds(0);
  WriteTone("tone.ogg", 12 * kRate, 12 * kRate);
  const Decoded ref = DecodeReference("tone.ogg");
  const int handle = LoadSoundFile("tone.ogg", 1);
  SetSoundLoopStart(10000, handle);
  StartSound(handle, kPlayLoop);
  const int64_t old_start = 10 * kRate, new_start = 9 * kRate;
  const int64_t moved_at = ref.frames() + 3 * (ref.frames() - old_start) + 1000;
  const int64_t kept_from = moved_at + 8 * kRate, total = kept_from + 3 * kRate;
  std::vector<int16_t> out(static_cast<size_t>(total) * 2);
  ProbeMixAudio(out.data(), static_cast<int>(moved_at));
  SetSoundLoopStart(9000, handle);
  ProbeMixAudio(out.data() + moved_at * 2, static_cast<int>(kept_from - moved_at));
  const int64_t decoded = OggFramesDecoded();
  ProbeMixAudio(out.data() + kept_from * 2, static_cast<int>(total - kept_from));
  EXPECT_EQ(OggFramesDecoded(), decoded);
  // The old loop's frame at i, and the new loop's when its first turn starts at `from`.
  const auto old_frame = [&](int64_t i) { return SourceFrame(ref, old_start, i); };
  const auto new_frame = [&](int64_t from, int64_t i) {
    return new_start + (i - from) % (ref.frames() - new_start);
  };
  int64_t switched = -1;
  for (int64_t turn = ref.frames(); turn < moved_at + kStreamRingFrames + 2 * kRate;
       turn += ref.frames() - old_start) {
    if (turn <= moved_at) continue;
    bool right = true;
    for (int64_t i = 0; i < total && right; ++i) {
      const int64_t frame = i < turn ? old_frame(i) : new_frame(turn, i);
      right = out[i * 2] == ref.stereo[frame * 2];
    }
    if (right) switched = turn;
  }
  EXPECT_GT(switched, moved_at) << "no turn boundary after the move starts the new loop";
}
