// The mixer, checked sample by sample against vorbisfile's own decode of the same
// file: loop points, levels, play-once ends, voices and the sound journal. A 12 s
// tune takes the streaming path, a 1 s effect the whole-decoded one.
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <numbers>

#include "kit_test_util.h"

namespace {

struct Decoded {
  int rate = 0;
  std::vector<int16_t> stereo;  // what the mixer should play at unity, frame by frame
  int64_t frames() const { return static_cast<int64_t>(stereo.size() / 2); }
};

Decoded DecodeReference(const std::string& path) {
  Decoded out;
  OggVorbis_File vf;
  EXPECT_EQ(ov_fopen(path.c_str(), &vf), 0);
  const int channels = ov_info(&vf, -1)->channels;
  out.rate = static_cast<int>(ov_info(&vf, -1)->rate);
  int16_t buffer[4096];
  int link = 0;
  for (long bytes; (bytes = ov_read(&vf, reinterpret_cast<char*>(buffer), sizeof buffer, 0, 2, 1,
                                    &link)) > 0;) {
    for (long i = 0; i < bytes / 2; i += channels) {
      out.stereo.push_back(buffer[i]);
      out.stereo.push_back(channels > 1 ? buffer[i + 1] : buffer[i]);
    }
  }
  ov_clear(&vf);
  return out;
}

// A tone that changes all the time, so a frame from the wrong place shows.
std::vector<float> Tone(int rate, double seconds, double hertz) {
  std::vector<float> samples(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    samples[i] = static_cast<float>(0.6 * std::sin(2 * std::numbers::pi * hertz * t * (1 + t)));
  }
  return samples;
}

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

// A 1 s stereo effect (decoded at load) and a 12 s mono tune at 22050 Hz (streamed,
// resampled, spread to both sides).
const SoundFile kEffect{"effect.ogg", 44100, 2, 1.0};
const SoundFile kTune{"tune.ogg", 22050, 1, 12.0};

Decoded MakeSound(const SoundFile& file) {
  std::vector<std::vector<float>> channels;
  for (int c = 0; c < file.channels; ++c)
    channels.push_back(Tone(file.rate, file.seconds, 300 + 250 * c));
  WriteOgg(file.name, file.rate, channels);
  return DecodeReference(file.name);
}

// The source frame heard at output frame i of a loop, at 44100 Hz.
int64_t SourceFrame(const Decoded& ref, int64_t loop_start, int64_t i) {
  int64_t frame = i * ref.rate / 44100;
  if (frame >= ref.frames())
    frame = loop_start + (frame - ref.frames()) % (ref.frames() - loop_start);
  return frame;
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

TEST_P(KitSoundTest, StartingAgainPlaysFromTheStart) {
  const Decoded ref = MakeSound(GetParam());
  const int handle = LoadSoundFile(GetParam().name, 1);
  StartSound(handle, kPlayLoop);
  for (int f = 0; f < 100; ++f) PresentFrame();
  StartSound(handle, kPlayOnce);  // the one voice is taken back and restarted
  EXPECT_EQ(ProbeActiveVoices(handle), 1);
  std::vector<int16_t> out(2000 * 2);
  ProbeMixAudio(out.data(), 2000);
  for (int64_t i = 0; i < 2000; ++i) {
    ASSERT_EQ(out[i * 2], ref.stereo[SourceFrame(ref, 0, i) * 2]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, KitSoundTest, ::testing::Values(kEffect, kTune),
                         [](const auto& info) {
                           return info.param.channels == 2 ? std::string("effect")
                                                           : std::string("streamed_tune");
                         });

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
    for (size_t i = 0; i < out.size(); ++i) {
      if (c.level == 255) {
        ASSERT_EQ(out[i], ref.stereo[i]) << i;
      } else {
        ASSERT_NEAR(out[i], ref.stereo[i] * c.factor, 1.0) << i;
      }
    }
  }
}

TEST_F(KitTest, VoicesAreLimitedAndMixAdds) {
  const Decoded ref = MakeSound(kEffect);
  const int handle = LoadSoundFile(kEffect.name, 2);
  SetSoundLevel(128, handle);  // two voices at once stay clear of clipping
  for (int i = 0; i < 3; ++i) EXPECT_EQ(StartSound(handle, kPlayOnce), 0);
  EXPECT_EQ(ProbeActiveVoices(handle), 2);
  std::vector<int16_t> out(1000 * 2);
  ProbeMixAudio(out.data(), 1000);
  const double factor = std::sqrt(128.0 / 255.0);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], 2 * ref.stereo[i] * factor, 1.5) << i;
  EXPECT_EQ(StopSoundVoices(handle), 0);
  EXPECT_EQ(ProbeActiveVoices(handle), 0);
  EXPECT_EQ(IsSoundActive(handle), 0);
}

TEST_F(KitTest, LoudVoicesClampInsteadOfWrapping) {
  const int rate = 44100;
  WriteOgg("loud.ogg", rate, {std::vector<float>(rate / 2, 0.9f)});
  const int handle = LoadSoundFile("loud.ogg", 3);
  for (int i = 0; i < 3; ++i) StartSound(handle, kPlayOnce);
  std::vector<int16_t> out(8000 * 2);
  ProbeMixAudio(out.data(), 8000);
  // Past the encoder's fade-in the three voices sum beyond 16 bits and must clip high.
  EXPECT_EQ(out[6000 * 2], 32767);
  EXPECT_EQ(out[6000 * 2 + 1], 32767);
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
  EXPECT_EQ(LoadSoundFile("missing.ogg", 3), -1);
  EXPECT_EQ(LoadSoundFile("garbage.ogg", 3), -1);
  const std::vector<std::string> lines = ReadLogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("missing.ogg: ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("garbage.ogg: ", 0), 0u);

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
