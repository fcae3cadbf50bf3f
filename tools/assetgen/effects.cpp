// The thirteen sound effects: short, clean and a few dB louder than the music.
// Each is brought to one loudness rather than one peak, so that a long phrase is
// no louder than a short blip, and no effect peaks above a little over half of
// full scale: two or three of them starting together still leave room in the mix.
#include <algorithm>
#include <cmath>
#include <string>

#include "instruments.h"
#include "ogg_writer.h"
#include "synth.h"
#include "tasks.h"

namespace assetgen {

namespace {

// Loudness as a listener hears a moment of it: K-weighted (a high shelf of +4 dB
// above about 1.5 kHz and a high-pass at 38 Hz) mean square over 400 ms, in dB of
// full scale (LUFS). At the built-in levels (effects 216, music 255) an effect at
// this loudness sits about 3.5 dB above the tunes' average.
constexpr float kEffectLoudness = -20.0f;
constexpr float kEffectPeak = 0.7f;

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double Run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

Biquad HighShelf() {
  const double gain = std::pow(10.0, 4.0 / 40), w = 2 * 3.14159265358979 * 1500 / 44100.0;
  const double alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w);
  const double root = 2 * std::sqrt(gain) * alpha;
  const double a0 = (gain + 1) - (gain - 1) * c + root;
  return {gain * ((gain + 1) + (gain - 1) * c + root) / a0,
          -2 * gain * ((gain - 1) + (gain + 1) * c) / a0,
          gain * ((gain + 1) + (gain - 1) * c - root) / a0, 2 * ((gain - 1) - (gain + 1) * c) / a0,
          ((gain + 1) - (gain - 1) * c - root) / a0};
}

Biquad HighPass() {
  const double w = 2 * 3.14159265358979 * 38 / 44100.0;
  const double alpha = std::sin(w), c = std::cos(w), a0 = 1 + alpha;
  return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// The loudest 400 ms of buf (the whole of it, padded with silence, when shorter).
double LoudestMoment(const Buffer& buf) {
  Biquad shelf = HighShelf(), high = HighPass();
  std::vector<double> squares(buf.size());
  for (size_t i = 0; i < buf.size(); ++i) {
    const double k = high.Run(shelf.Run(buf[i]));
    squares[i] = k * k;
  }
  const size_t window = static_cast<size_t>(Samples(0.4));
  double sum = 0, loudest = 0;
  for (size_t i = 0; i < squares.size(); ++i) {
    sum += squares[i];
    if (i >= window) sum -= squares[i - window];
    loudest = std::max(loudest, sum);
  }
  return -0.691 + 10 * std::log10(loudest / window + 1e-20);
}

// A bell kept soft enough in its upper partials for high notes.
Instrument Chime() {
  Instrument bell = Bell(1.0f);
  bell.fm_index = 1.0f;
  bell.decay = 0.35f;
  return bell;
}

// A sine whose pitch glides from f0 to f1 (Hz) with an exponential decay.
void Sweep(Buffer& buf, double start, double length, float f0, float f1, float decay, float level,
           float harmonics = 0) {
  int first = Samples(start), count = Samples(length);
  double phase = 0;
  for (int i = 0; i < count && first + i < static_cast<int>(buf.size()); ++i) {
    float t = static_cast<float>(i / 44100.0);
    float u = t / static_cast<float>(length);
    float f = f0 * std::pow(f1 / f0, u);
    phase += f / 44100.0;
    float p = static_cast<float>(6.28318530718 * phase);
    float v =
        std::sin(p) + harmonics * std::sin(2 * p) * 0.5f + harmonics * std::sin(3 * p) * 0.25f;
    float attack = std::min(1.0f, t / 0.002f);
    buf[first + i] += v * level * attack * std::exp(-decay * t) * (1 - u);
  }
}

Buffer Make(double seconds) {
  return Buffer(Samples(seconds), 0.0f);
}

Buffer Finish(Buffer buf) {
  FadeEdges(buf, 0.001, 0.01);
  Normalise(buf, kEffectPeak);
  const double over = LoudestMoment(buf) - kEffectLoudness;
  if (over > 0) {
    const float k = static_cast<float>(std::pow(10.0, -over / 20));
    for (float& v : buf) v *= k;
  }
  return buf;
}

Buffer Pon() {  // a soft rubbery bounce
  Buffer b = Make(0.14);
  Sweep(b, 0, 0.14, 520, 300, 28, 1.0f, 0.3f);
  return Finish(b);
}

Buffer Pin() {  // a small metallic ping
  Buffer b = Make(0.16);
  Sweep(b, 0, 0.16, 1760, 1745, 22, 1.0f, 0.12f);
  Sweep(b, 0, 0.05, 4400, 4380, 60, 0.15f);
  return Finish(b);
}

Buffer Gan() {  // the crunch of a breaking block
  Buffer b = Make(0.24);
  RenderDrum(b, 0, Drum::Snare, 1.0f, 901);
  RenderDrum(b, 0.012, Drum::Clap, 0.7f, 902);
  Sweep(b, 0, 0.2, 260, 90, 18, 0.6f, 0.6f);
  return Finish(b);
}

Buffer Select() {  // a short cursor blip
  Buffer b = Make(0.08);
  Sweep(b, 0, 0.08, 1320, 1480, 30, 1.0f, 0.15f);
  return Finish(b);
}

Buffer Decide() {  // two rising chime notes
  Buffer b = Make(0.42);
  Instrument bell = Chime();
  RenderNote(b, 0, 0.06, 79, 0.8f, bell);
  RenderNote(b, 0.07, 0.12, 86, 1.0f, bell);
  return Finish(b);
}

Buffer Return() {  // falling, a step back
  Buffer b = Make(0.24);
  Instrument pluck = Pluck(1.0f);
  RenderNote(b, 0, 0.06, 79, 1.0f, pluck);
  RenderNote(b, 0.08, 0.1, 72, 0.9f, pluck);
  return Finish(b);
}

Buffer Samp01() {  // sparkle run for the bonus block
  Buffer b = Make(0.8);
  Instrument bell = Chime();
  const float notes[] = {79, 83, 86, 91, 95, 98};
  for (int i = 0; i < 6; ++i) RenderNote(b, i * 0.055, 0.05, notes[i], 0.7f + 0.05f * i, bell);
  return Finish(b);
}

void Chord(Buffer& b, double t, double length, std::initializer_list<float> notes,
           const Instrument& in) {
  for (float n : notes) RenderNote(b, t, length, n, 0.7f, in);
}

Buffer Fanfare(bool earth) {  // a short brass fanfare
  Buffer b = Make(1.6);
  Instrument brass = BrassLead(1.0f);
  brass.brightness = 0.45f;
  float base = earth ? 72 : 67;
  RenderNote(b, 0.0, 0.12, base, 0.9f, brass);
  RenderNote(b, 0.15, 0.12, base + 4, 0.9f, brass);
  RenderNote(b, 0.30, 0.12, base + 7, 0.9f, brass);
  Chord(b, 0.45, 0.9, {base + 12, base + 7, base + 4}, brass);
  RenderDrum(b, 0.45, Drum::Snare, 0.5f, 77);
  RenderDrum(b, 0.45, Drum::Kick, 0.8f, 78);
  return Finish(b);
}

Buffer Failure() {  // a descending, deflated phrase
  Buffer b = Make(1.5);
  Instrument brass = SquareLead(1.0f);
  brass.brightness = 0.4f;
  RenderNote(b, 0.0, 0.2, 67, 0.9f, brass);
  RenderNote(b, 0.25, 0.2, 66, 0.9f, brass);
  RenderNote(b, 0.5, 0.2, 65, 0.9f, brass);
  Instrument low = brass;
  low.vibrato_depth = 0.4f;
  RenderNote(b, 0.75, 0.6, 64, 0.9f, low);
  return Finish(b);
}

Buffer Count(int n) {  // three rising count tones, the last with a flourish
  Buffer b = Make(n == 3 ? 0.6 : 0.32);
  Instrument lead = SquareLead(1.0f);
  lead.brightness = 0.3f;
  const float notes[] = {72, 76, 79};
  RenderNote(b, 0, 0.16, notes[n - 1], 1.0f, lead);
  if (n == 3) {
    RenderNote(b, 0.12, 0.1, 84, 0.8f, lead);
    RenderNote(b, 0.2, 0.25, 88, 0.9f, Chime());
  }
  return Finish(b);
}

}  // namespace

void AddEffectTasks(TaskList& tasks) {
  struct Effect {
    const char* path;
    Buffer (*make)();
  };
  static const Effect effects[] = {
      {"効果音/pon.ogg", Pon},
      {"効果音/pin.ogg", Pin},
      {"効果音/gan.ogg", Gan},
      {"効果音/select.ogg", Select},
      {"効果音/decide.ogg", Decide},
      {"効果音/return.ogg", Return},
      {"効果音/samp01.ogg", Samp01},
      {"効果音/bonus.ogg", [] { return Fanfare(true); }},
      {"効果音/success.ogg", [] { return Fanfare(false); }},
      {"効果音/failure.ogg", Failure},
      {"効果音/1_san+.ogg", [] { return Count(1); }},
      {"効果音/2_bai+.ogg", [] { return Count(2); }},
      {"効果音/3_icecream+.ogg", [] { return Count(3); }},
  };
  tasks.push_back({"sound effects", [] {
                     bool ok = true;
                     uint32_t serial = 0x56530000u;
                     for (const Effect& e : effects)
                       ok = WriteOgg(e.path, e.make(), 1, 0.4f, serial++) && ok;
                     return ok;
                   }});
}

}  // namespace assetgen
