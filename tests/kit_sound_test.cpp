// The mixer, checked sample by sample against vorbisfile's own decode of the same
// file: loop points, levels, play-once ends, voices and the sound journal. A 12 s
// tune takes the streaming path, a 1 s effect the whole-decoded one.
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <numbers>

#include "kit/sound_internal.h"
#include "kit_test_util.h"
#include "support/child_process.h"
#include "support/vorbis_craft.h"

namespace {

struct SoundFile {
  const char* name;
  int rate;
  int channels;
  double seconds;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SoundFile& c, std::ostream* os) {
  *os << c.name;
}

// A 1 s stereo effect (decoded at load), a 1.5 s mono effect at 11025 Hz (decoded at
// load, kept mono, resampled, played on both sides) and a 12 s mono tune at 22050 Hz
// (streamed, resampled, spread to both sides).
const SoundFile kEffect{"effect.ogg", 44100, 2, 1.0};
const SoundFile kMonoEffect{"mono_effect.ogg", 11025, 1, 1.5};
const SoundFile kTune{"tune.ogg", 22050, 1, 12.0};

Decoded MakeSound(const SoundFile& file) {
  std::vector<std::vector<float>> channels;
  for (int c = 0; c < file.channels; ++c)
    channels.push_back(Tone(file.rate, file.seconds, 300 + 250 * c));
  WriteOgg(file.name, file.rate, channels);
  return DecodeReference(file.name);
}

class KitSoundTest : public KitTest, public ::testing::WithParamInterface<SoundFile> {};

TEST_P(KitSoundTest, LoopGoesOnFromTheLoopStart) {
  const Decoded ref = MakeSound(GetParam());
  ASSERT_GT(ref.frames(), 0);
  const int handle = LoadSoundFile(GetParam().name, 3);
  ASSERT_GT(handle, 0);
  ASSERT_EQ(SetSoundLoopStart(250, handle), 0);
  const int64_t loop_start = ref.rate / 4;
  ASSERT_EQ(StartSound(handle, kPlayLoop), 0);

  // Twice through the end: the loop must also work on its second turn.
  const int64_t length = ref.frames() * 44100 / ref.rate;
  const int64_t total = 2 * length + 4000;
  std::vector<int16_t> out(total * 2);
  ProbeMixAudio(out.data(), static_cast<int>(total));
  int64_t mismatches = 0;
  for (int64_t i = 0; i < total; ++i) {
    const int64_t frame = SourceFrame(ref, loop_start, i);
    if (out[i * 2] != ref.stereo[frame * 2] || out[i * 2 + 1] != ref.stereo[frame * 2 + 1]) {
      if (++mismatches < 5) ADD_FAILURE() << "output frame " << i << " source frame " << frame;
    }
  }
  EXPECT_EQ(mismatches, 0);
  // Right after the end comes the loop start itself.
  const int64_t after_end = length;
  EXPECT_EQ(out[after_end * 2], ref.stereo[loop_start * 2]);
  EXPECT_EQ(IsSoundActive(handle), 1);
}

TEST_P(KitSoundTest, PlayOnceEndsWhenItsFramesArePlayed) {
  const Decoded ref = MakeSound(GetParam());
  const int handle = LoadSoundFile(GetParam().name, 3);
  ASSERT_GT(handle, 0);
  EXPECT_EQ(IsSoundActive(handle), 0);
  ASSERT_EQ(StartSound(handle, kPlayOnce), 0);
  // Each frame moves the voices on by 735 output frames, as a 60 Hz game hears them.
  const int64_t output_frames = (ref.frames() * 44100 + ref.rate - 1) / ref.rate;
  const int64_t frames_to_end = (output_frames + 734) / 735;
  for (int64_t f = 0; f + 1 < frames_to_end; ++f) PresentFrame();
  EXPECT_EQ(IsSoundActive(handle), 1);
  PresentFrame();
  EXPECT_EQ(IsSoundActive(handle), 0);
  int16_t out[64];
  ProbeMixAudio(out, 32);
  for (int16_t sample : out) EXPECT_EQ(sample, 0);
}

// The one voice is taken back and restarted: the new run plays from the start, over
// the old run's 10 ms fade-out (what it would have played next, fading), which
// keeps a voice taken over from clicking as a stopped one would.
TEST_P(KitSoundTest, StartingAgainPlaysFromTheStartOverTheOldRunsFade) {
  const Decoded ref = MakeSound(GetParam());
  const int handle = LoadSoundFile(GetParam().name, 1);
  SetSoundLevel(128, handle);  // the two runs together stay below the limiter
  const double gain = std::sqrt(128.0 / 255.0);
  StartSound(handle, kPlayLoop);
  for (int f = 0; f < 100; ++f) PresentFrame();
  StartSound(handle, kPlayOnce);
  EXPECT_EQ(ProbeActiveVoices(handle), 1);
  std::vector<int16_t> out(2000 * 2);
  ProbeMixAudio(out.data(), 2000);
  for (int64_t i = 0; i < 2000; ++i) {
    const double fade = i < 441 ? (441.0 - i) / 442 : 0;
    const int16_t now = ref.stereo[SourceFrame(ref, 0, i) * 2];
    const int16_t old = ref.stereo[SourceFrame(ref, 0, 100 * 735 + i) * 2];
    ASSERT_NEAR(out[i * 2], (now + old * fade) * gain, 1.0) << i;
  }
}

// Whole-decoded sounds keep as many channels as the file has, at 16 bits a sample;
// streamed ones keep none.
TEST_P(KitSoundTest, MemoryHoldsOneSamplePerChannelOfADecodedSound) {
  const Decoded ref = MakeSound(GetParam());
  const int handle = LoadSoundFile(GetParam().name, 3);
  const bool streamed = ref.frames() > 10 * ref.rate;
  EXPECT_EQ(ProbeSoundBytes(handle), streamed ? 0 : ref.frames() * GetParam().channels * 2);
}

INSTANTIATE_TEST_SUITE_P(Files, KitSoundTest, ::testing::Values(kEffect, kMonoEffect, kTune),
                         [](const auto& info) {
                           const std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

// A stop is at once for the game: no voice plays, the journal has it, and a new start
// plays from the next mix. The output alone fades the stopped voice over 10 ms
// instead of dropping to silence in one sample, which clicks.
TEST_F(KitTest, StoppedVoicesStopAtOnceWhileTheOutputFadesOut) {
  WriteOgg("hum.ogg", 44100, {std::vector<float>(44100, 0.4f)});  // a level, so a drop shows
  const int handle = LoadSoundFile("hum.ogg", 3);
  ProbeEnableJournals(true);
  StartSound(handle, kPlayLoop);
  std::vector<int16_t> first(6000 * 2);
  ProbeMixAudio(first.data(), 6000);
  const double level = first[5999 * 2];
  ASSERT_GT(level, 10000);
  StopSoundVoices(handle);
  EXPECT_EQ(IsSoundActive(handle), 0);
  EXPECT_EQ(ProbeActiveVoices(handle), 0);
  EXPECT_EQ(ProbeSoundJournal().back().op, SoundOp::Stop);
  std::vector<int16_t> fading(1000 * 2);
  ProbeMixAudio(fading.data(), 1000);
  for (int i = 0; i < 1000; ++i) {
    const double expected = i < 441 ? level * (441 - i) / 442 : 0;
    ASSERT_NEAR(fading[i * 2], expected, 0.02 * level) << i;
    ASSERT_EQ(fading[i * 2], fading[i * 2 + 1]) << i;
  }
  EXPECT_EQ(fading[441 * 2], 0);

  // Stopped and started again at once: the new voice plays from the next mix, over
  // the old one's fade.
  StartSound(handle, kPlayLoop);
  std::vector<int16_t> out(6000 * 2);
  ProbeMixAudio(out.data(), 6000);
  StopSoundVoices(handle);
  ASSERT_EQ(StartSound(handle, kPlayOnce), 0);
  EXPECT_EQ(IsSoundActive(handle), 1);
  ProbeMixAudio(out.data(), 6000);
  EXPECT_NE(out[100 * 2], first[100 * 2]);  // the fade is still under it
  for (int i = 441; i < 6000; ++i) ASSERT_EQ(out[i * 2], first[i * 2]) << i;
}

TEST_F(KitTest, LevelsScaleByTheirDecibelGain) {
  const Decoded ref = MakeSound(kEffect);
  const int handle = LoadSoundFile(kEffect.name, 3);
  struct Level {
    int level;
    double factor;  // 10 ^ (10 log10(level / 255) / 20)
  };
  for (const Level& c : {Level{255, 1.0}, Level{0, 0.0}, Level{128, std::sqrt(128.0 / 255.0)},
                         Level{26, std::sqrt(26.0 / 255.0)}}) {
    SCOPED_TRACE(c.level);
    ASSERT_EQ(SetSoundLevel(c.level, handle), 0);
    StartSound(handle, kPlayOnce);
    std::vector<int16_t> out(4000 * 2);
    ProbeMixAudio(out.data(), 4000);
    StopSoundVoices(handle);
    std::vector<int16_t> fading(1000 * 2);
    ProbeMixAudio(fading.data(), 1000);  // the stopped voice's short fade-out
    for (size_t i = 0; i < out.size(); ++i) {
      if (c.level == 255) {
        ASSERT_EQ(out[i], ref.stereo[i]) << i;
      } else {
        ASSERT_NEAR(out[i], ref.stereo[i] * c.factor, 1.0) << i;
      }
    }
  }
}

// A third start takes over the voice that started first, whose run fades out under
// the new one over 10 ms.
TEST_F(KitTest, VoicesAreLimitedAndMixAdds) {
  const Decoded ref = MakeSound(kEffect);
  const int handle = LoadSoundFile(kEffect.name, 2);
  SetSoundLevel(40, handle);  // three runs at once stay below the limiter
  for (int i = 0; i < 3; ++i) EXPECT_EQ(StartSound(handle, kPlayOnce), 0);
  EXPECT_EQ(ProbeActiveVoices(handle), 2);
  std::vector<int16_t> out(1000 * 2);
  ProbeMixAudio(out.data(), 1000);
  const double factor = std::sqrt(40.0 / 255.0);
  for (size_t i = 0; i < out.size(); ++i) {
    const size_t frame = i / 2;
    const double fade = frame < 441 ? (441.0 - frame) / 442 : 0;
    ASSERT_NEAR(out[i], (2 + fade) * ref.stereo[i] * factor, 1.5) << i;
  }
  EXPECT_EQ(StopSoundVoices(handle), 0);
  EXPECT_EQ(ProbeActiveVoices(handle), 0);
  EXPECT_EQ(IsSoundActive(handle), 0);
}

// Voices that sum past full scale are limited, never wrapped round nor cut flat:
// a loud constant level settles just under full scale, and overlapping effects that
// start together keep a peak below full scale and a waveform without flat tops.
TEST_F(KitTest, LoudMixesAreLimitedInsteadOfClippedOrWrapped) {
  const int rate = 44100;
  WriteOgg("loud.ogg", rate, {std::vector<float>(rate / 2, 0.9f)});
  const int handle = LoadSoundFile("loud.ogg", 3);
  for (int i = 0; i < 3; ++i) StartSound(handle, kPlayOnce);
  std::vector<int16_t> out(8000 * 2);
  ProbeMixAudio(out.data(), 8000);
  // Past the encoder's fade-in the three voices sum to 2.7 times full scale.
  EXPECT_GT(out[6000 * 2], 28000);
  EXPECT_LT(out[6000 * 2], 32767);
  EXPECT_EQ(out[6000 * 2], out[6000 * 2 + 1]);
  StopSoundVoices(handle);

  // Three effects, each three times at full level, all started in the same mix.
  const float hertz[] = {300, 450, 600};
  std::vector<int> effects;
  for (int e = 0; e < 3; ++e) {
    std::vector<float> tone(rate / 2);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = 0.8f * static_cast<float>(std::sin(2 * std::numbers::pi * hertz[e] * i / rate));
    const std::string name = "hit" + std::to_string(e) + ".ogg";
    WriteOgg(name, rate, {tone});
    effects.push_back(LoadSoundFile(name.c_str(), 3));
  }
  std::vector<int16_t> fading(1000 * 2);
  ProbeMixAudio(fading.data(), 1000);
  for (int play = 0; play < 3; ++play)
    for (int effect : effects) StartSound(effect, kPlayOnce);
  ProbeMixAudio(out.data(), 8000);
  int peak = 0;
  for (int16_t sample : out) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  EXPECT_GT(peak, 26000);
  EXPECT_LT(peak, 32767);
  // Once the limiter has caught up (a few milliseconds) no crest is cut flat.
  for (size_t i = 2 * 441 * 2; i + 4 < out.size(); ++i) {
    if (std::abs(out[i]) > 26000 && out[i] == out[i + 2] && out[i] == out[i + 4])
      FAIL() << "flat top at sample " << i;
  }
}

TEST_F(KitTest, BadSoundHandlesAndFilesFail) {
  for (int handle : {0, -1, 99999}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(StartSound(handle, kPlayOnce), -1);
    EXPECT_EQ(StopSoundVoices(handle), -1);
    EXPECT_EQ(IsSoundActive(handle), -1);
    EXPECT_EQ(SetSoundLevel(100, handle), -1);
    EXPECT_EQ(SetSoundLoopStart(100, handle), -1);
  }
  WriteBytes("garbage.ogg", {'O', 'g', 'g', 'S', 0, 1, 2, 3});
  // Two intact links and then a page of the first again: vorbisfile takes the whole
  // file for the first link with the second's pages inside it, and its seek misreads
  // its own buffer on such files.
  WriteOgg("first.ogg", 22050, {Tone(22050, 0.5, 300)}, 1);
  WriteOgg("second.ogg", 22050, {Tone(22050, 0.5, 500)}, 2);
  std::vector<unsigned char> tangled = ReadBytes("first.ogg");
  const std::string first(tangled.begin(), tangled.end());
  const std::vector<unsigned char> second = ReadBytes("second.ogg");
  tangled.insert(tangled.end(), second.begin(), second.end());
  tangled.insert(tangled.end(), first.begin() + static_cast<long>(first.rfind("OggS")),
                 first.end());
  WriteBytes("tangled.ogg", tangled);
  EXPECT_EQ(LoadSoundFile("missing.ogg", 3), -1);
  EXPECT_EQ(LoadSoundFile("garbage.ogg", 3), -1);
  EXPECT_EQ(LoadSoundFile("tangled.ogg", 3), -1);
  const std::vector<std::string> lines = ReadLogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("missing.ogg: ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("garbage.ogg: ", 0), 0u);
  EXPECT_EQ(lines[2],
            "tangled.ogg: Ogg pages out of order: stream 1 goes on after a later stream began");

  // Cut files of every length load or fail, and play without harm either way.
  MakeSound(kEffect);
  const std::vector<unsigned char> whole = ReadBytes(kEffect.name);
  for (size_t length = 0; length < whole.size(); length += whole.size() / 7 + 1) {
    WriteBytes("cut.ogg", std::vector<unsigned char>(whole.begin(), whole.begin() + length));
    const int handle = LoadSoundFile("cut.ogg", 1);
    if (handle == -1) continue;
    StartSound(handle, kPlayLoop);
    int16_t out[2048];
    ProbeMixAudio(out, 1024);
  }
}

// Chained files: whole Ogg Vorbis streams one after another, whose links change
// their channel count (or rate) on the way. Every link plays, in order, at the first
// link's rate; one at another rate is left out. A tune longer than the whole-decode
// limit goes through the streaming decoder, which once wrote a mono link's twice as
// many frames past its buffer.
TEST_F(KitTest, ChainedFilesPlayEveryLinkWhateverItsChannels) {
  struct Chained {
    const char* what;
    std::vector<OggLink> links;
    int whole_decode_seconds = 10;  // 0: streamed whatever the length
  };
  const Chained cases[] = {
      {"streamed, stereo and mono by turns",
       {{44100, 2, 3.0}, {44100, 1, 3.0}, {44100, 2, 3.0}, {44100, 1, 3.0}}},
      {"decoded whole, with a three-channel link",
       {{44100, 2, 1.0}, {44100, 1, 1.0}, {44100, 3, 1.0}, {44100, 1, 0.5}}},
      {"short, streamed all the same",
       {{44100, 2, 1.0}, {44100, 1, 1.0}, {44100, 3, 1.0}, {44100, 1, 0.5}},
       0},
      {"streamed, with a link at another rate",
       {{44100, 2, 4.0}, {22050, 1, 3.0}, {44100, 1, 4.0}, {44100, 2, 3.0}}},
  };
  for (const Chained& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeSetWholeDecodeSeconds(c.whole_decode_seconds);
    WriteChainedOgg("chained.ogg", c.links);
    const Decoded ref = DecodeReference("chained.ogg");
    ASSERT_GT(ref.frames(), 44100);
    const int handle = LoadSoundFile("chained.ogg", 1);
    ASSERT_GT(handle, 0);
    ASSERT_EQ(StartSound(handle, kPlayOnce), 0);
    // In game-frame steps, as the sound is heard, and on past the end.
    const int64_t total = ref.frames() + 4 * 735;
    std::vector<int16_t> out(static_cast<size_t>(total) * 2);
    for (int64_t done = 0; done < total; done += 735)
      ProbeMixAudio(out.data() + done * 2, static_cast<int>(std::min<int64_t>(735, total - done)));
    int64_t mismatches = 0;
    for (int64_t i = 0; i < total; ++i) {
      const int16_t left = i < ref.frames() ? ref.stereo[i * 2] : 0;
      const int16_t right = i < ref.frames() ? ref.stereo[i * 2 + 1] : 0;
      if ((out[i * 2] != left || out[i * 2 + 1] != right) && ++mismatches < 5)
        ADD_FAILURE() << "frame " << i << " of " << ref.frames();
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(IsSoundActive(handle), 0);
  }
}

// A loop's start is found from the packets just before it, never from the start of
// the file: a loop anywhere in a streamed tune starts on its exact frame, turn after
// turn, and costs no more decoding than what plays, the ring's lookahead and about
// a page and two packets a turn.
TEST_F(KitTest, StreamedLoopsStartExactlyAndCheaplyWhereverTheyStart) {
  const Decoded ref = MakeSound(kTune);
  for (int loop_ms : {0, 250, 6000, 11900}) {
    SCOPED_TRACE(loop_ms);
    const int handle = LoadSoundFile(kTune.name, 1);
    ASSERT_GT(handle, 0);
    ASSERT_EQ(SetSoundLoopStart(loop_ms, handle), 0);
    const int64_t loop_start = int64_t{loop_ms} * ref.rate / 1000;
    const int64_t decoded_before = OggFramesDecoded();
    StartSound(handle, kPlayLoop);
    const int64_t length = ref.frames() * 44100 / ref.rate;
    const int64_t turn = (ref.frames() - loop_start) * 44100 / ref.rate;
    const int64_t total = length + 2 * turn + 4000;  // past the loop's end three times
    std::vector<int16_t> out(static_cast<size_t>(total) * 2);
    ProbeMixAudio(out.data(), static_cast<int>(total));
    int64_t mismatches = 0;
    for (int64_t i = 0; i < total; ++i) {
      const int64_t frame = SourceFrame(ref, loop_start, i);
      if (out[i * 2] != ref.stereo[frame * 2] && ++mismatches < 5)
        ADD_FAILURE() << "output frame " << i << " source frame " << frame;
    }
    EXPECT_EQ(mismatches, 0);
    const int64_t played = total * ref.rate / 44100;
    const int64_t decoded = OggFramesDecoded() - decoded_before;
    const int64_t turns = (played + kStreamRingFrames) / (ref.frames() - loop_start) + 1;
    EXPECT_LT(decoded, played + kStreamRingFrames + turns * (2 * ref.rate + 2 * 8192))
        << "loop at " << loop_ms << " ms";
    StopSoundVoices(handle);
    ProbeMixAudio(out.data(), 1000);  // the stopped voice's fade-out
  }
}

// One stream whose audio pages but the last carry no frame position, a page header
// with a bad checksum before the last page and zero bytes after it: vorbisfile's
// seek by frame hands libogg a stale page on it and corrupts its own memory.
void WriteSeekTrapOgg(const std::string& path) {
  WriteOgg(path, 44100, {Tone(44100, 4.0, 300)}, 7);
  std::vector<std::vector<unsigned char>> pages = SplitOggPages(ReadBytes(path));
  ASSERT_GT(pages.size(), 3u);
  std::vector<unsigned char> trap;
  for (size_t p = 0; p < pages.size(); ++p) {
    std::vector<unsigned char>& page = pages[p];
    if (p + 1 == pages.size()) {
      std::vector<unsigned char> fake(page.begin(), page.begin() + 27);
      fake[26] = 20;
      fake.insert(fake.end(), 20, 255);
      fake[22] ^= 0x5a;
      trap.insert(trap.end(), fake.begin(), fake.end());
    } else if (p >= 2) {
      SetPageGranule(page, -1);
    }
    trap.insert(trap.end(), page.begin(), page.end());
  }
  trap.resize(trap.size() + 6000, 0);
  WriteBytes(path, trap);
}

TEST_F(KitTest, LoopsAndRestartsOfADamagedStreamLeaveTheDecoderWhole) {
  WriteSeekTrapOgg("trap.ogg");
  ProbeSetWholeDecodeSeconds(0);
  // In a child: memory corrupted by the decoder ends it on a fault.
  const int status = RunInChildWithin(60, [] {
    const int handle = LoadSoundFile("trap.ogg", 1);
    if (handle <= 0) return 1;
    std::vector<int16_t> out(44100 * 2);
    for (int loop_ms : {40, 0, 2000}) {
      SetSoundLoopStart(loop_ms, handle);
      StartSound(handle, kPlayLoop);
      for (int second = 0; second < 6; ++second) ProbeMixAudio(out.data(), 44100);
      if (IsSoundActive(handle) != 1) return 2;
    }
    return 0;
  });
  EXPECT_EQ(status, 0);
}

// A link that does not play costs no decoding: the reader jumps over it, at load
// and on every turn of a loop. Here the tune is 0.5 s at the file's rate and then
// 10 s at another, and each turn decodes the 0.5 s and a packet or two.
TEST_F(KitTest, ASkippedLinkCostsNoDecoding) {
  WriteChainedOgg("skip.ogg", {{44100, 1, 0.5}, {22050, 1, 10.0}});
  constexpr int64_t kPacket = 8192;  // the most frames one Vorbis packet makes
  for (int whole_decode_seconds : {10, 0}) {
    SCOPED_TRACE(whole_decode_seconds);
    ProbeSetWholeDecodeSeconds(whole_decode_seconds);
    int64_t decoded = OggFramesDecoded();
    const int handle = LoadSoundFile("skip.ogg", 1);
    ASSERT_GT(handle, 0);
    EXPECT_LT(OggFramesDecoded() - decoded, 22050 + kPacket);
    StartSound(handle, kPlayLoop);
    std::vector<int16_t> out(88200 * 2);
    ProbeMixAudio(out.data(), 4410);  // fills the ring
    decoded = OggFramesDecoded();
    ProbeMixAudio(out.data(), 88200);  // four turns
    EXPECT_LT(OggFramesDecoded() - decoded, 88200 + kStreamRingFrames + 5 * kPacket);
    EXPECT_EQ(IsSoundActive(handle), 1);
    StopSoundVoices(handle);
  }
}

// What one sound may hold is bounded before vorbisfile reads it: its links, and its
// file's bytes. Files at the bounds load; one link or one byte more is refused.
TEST_F(KitTest, SoundFilesBeyondTheirBoundsAreRefused) {
  std::vector<OggLink> links(kMaxOggLinks, OggLink{8000, 1, 0.05});
  WriteChainedOgg("most_links.ogg", links);
  links.push_back(links.back());
  WriteChainedOgg("too_many_links.ogg", links);
  // The largest file: four links, each with as large a comment as a link may have
  // (a cover picture, say), and the last few bytes junk after the last page.
  WriteChainedOgg("short.ogg", std::vector<OggLink>(4, OggLink{8000, 1, 0.5}));
  const std::vector<unsigned char> short_tune = ReadBytes("short.ogg");
  const int64_t each = kMaxVorbisCommentBytes - 24 * 1024;
  const CraftedBytes comment = CraftCommentHeader(1, each);
  std::vector<unsigned char> bytes = ReplaceVorbisHeaders(short_tune, &comment, nullptr);
  ASSERT_LE(kMaxSoundFileBytes - static_cast<int64_t>(bytes.size()), kMaxOggJunkBytes);
  ASSERT_LE(static_cast<int64_t>(bytes.size()), kMaxSoundFileBytes);
  bytes.resize(kMaxSoundFileBytes, 0);
  WriteBytes("largest.ogg", bytes);
  bytes.push_back(0);
  WriteBytes("too_large.ogg", bytes);
  EXPECT_GT(LoadSoundFile("most_links.ogg", 1), 0);
  EXPECT_EQ(LoadSoundFile("too_many_links.ogg", 1), -1);
  EXPECT_GT(LoadSoundFile("largest.ogg", 1), 0);
  EXPECT_EQ(LoadSoundFile("too_large.ogg", 1), -1);
  const std::vector<std::string> lines = ReadLogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "too_many_links.ogg: more than 32 Ogg streams");
  EXPECT_EQ(lines[1], "too_large.ogg: sound file larger than 16777216 bytes");
}

// After a loud moment the limiter lets go within 150 ms: half a second after three
// loud hits, the mix is again the plain sum of its voices, sample for sample.
TEST_F(KitTest, TheLimiterLetsGoAfterALoudMoment) {
  WriteOgg("hum.ogg", 44100, {Tone(44100, 1.0, 200)});
  const Decoded hum = DecodeReference("hum.ogg");
  WriteOgg("hit.ogg", 44100, {std::vector<float>(4410, 0.9f)});
  const int hum_handle = LoadSoundFile("hum.ogg", 1);
  const int hit_handle = LoadSoundFile("hit.ogg", 3);
  StartSound(hum_handle, kPlayLoop);
  for (int i = 0; i < 3; ++i) StartSound(hit_handle, kPlayOnce);
  std::vector<int16_t> out(44100 * 2);
  ProbeMixAudio(out.data(), 44100);
  int peak = 0;
  for (int i = 0; i < 4410 * 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(out[i])));
  EXPECT_GT(peak, 28000);  // the hits met the limiter
  EXPECT_LT(peak, 32767);
  for (int64_t i = 4410 + 22050; i < 44100; ++i) {
    ASSERT_EQ(out[i * 2], hum.stereo[SourceFrame(hum, 0, i) * 2]) << i;
    ASSERT_EQ(out[i * 2 + 1], hum.stereo[SourceFrame(hum, 0, i) * 2 + 1]) << i;
  }
}

TEST_F(KitTest, SoundJournalRecordsEveryCall) {
  MakeSound(kEffect);
  ProbeEnableJournals(true);
  const int handle = LoadSoundFile(kEffect.name, 3);
  StartSound(handle, kPlayLoop);
  SetSoundLevel(82, handle);
  SetSoundLoopStart(1500, handle);
  StopSoundVoices(handle);
  LoadSoundFile("missing.ogg", 3);
  const std::vector<SoundCall>& journal = ProbeSoundJournal();
  ASSERT_EQ(journal.size(), 6u);
  EXPECT_EQ(journal[0].op, SoundOp::Load);
  EXPECT_EQ(journal[0].path, kEffect.name);
  EXPECT_EQ(journal[0].value, 3);
  EXPECT_EQ(journal[0].handle, handle);
  EXPECT_EQ(journal[1].op, SoundOp::Start);
  EXPECT_EQ(journal[1].value, kPlayLoop);
  EXPECT_EQ(journal[2].op, SoundOp::Level);
  EXPECT_EQ(journal[2].value, 82);
  EXPECT_EQ(journal[3].op, SoundOp::LoopStart);
  EXPECT_EQ(journal[3].value, 1500);
  EXPECT_EQ(journal[4].op, SoundOp::Stop);
  EXPECT_EQ(journal[4].handle, handle);
  EXPECT_EQ(journal[5].handle, -1);
  EXPECT_EQ(ProbeSoundPath(handle), kEffect.name);
}

TEST_F(KitTest, ShutdownReleasesSoundsAndTheKitStartsAgain) {
  MakeSound(kTune);
  const int handle = LoadSoundFile(kTune.name, 3);
  StartSound(handle, kPlayLoop);
  PresentFrame();
  EXPECT_EQ(ShutdownKit(), 0);
  EXPECT_EQ(IsSoundActive(handle), -1);
  ASSERT_EQ(InitializeKit(), 0);
  EXPECT_EQ(LoadSoundFile(kTune.name, 3), 1);
}

}  // namespace
