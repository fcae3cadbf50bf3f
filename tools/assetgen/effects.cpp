// The thirteen sound effects: short, clean and clearly louder than the music
// (they peak near full scale; the tunes sit well below it).
#include <cmath>
#include <string>

#include "instruments.h"
#include "ogg_writer.h"
#include "synth.h"
#include "tasks.h"

namespace assetgen {

namespace {

constexpr float kEffectPeak = 0.8f;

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
