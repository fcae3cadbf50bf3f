/*
 * Synthesises sound into a float Buffer, with sample times taken at 44.1 kHz. Notes come from a
 * wavetable or two-operator FM oscillator, pass through a one-pole low-pass and get an attack,
 * decay, sustain and release envelope. Drums come from sine sweeps and filtered noise. Notes and
 * drums are added into the buffer rather than written over it. Echo, Normalise and FadeEdges then
 * work on the whole buffer in place, so they act only on what has already been rendered. An
 * Instrument with an empty table plays a plain sine.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace assetgen {

namespace {

constexpr double kRate = 44100.0;
constexpr int kTableSize = 2048;
constexpr float kTwoPi = 6.28318530718f;

// The table holds one sine cycle in 2048 steps and is built on first use. The extra final entry
// repeats the start so interpolation at the last index can read i + 1.
const std::vector<float>& SineTable() {
  static const std::vector<float> table = [] {
    std::vector<float> t(kTableSize + 1);
    for (int i = 0; i <= kTableSize; ++i) t[i] = std::sin(kTwoPi * i / kTableSize);
    return t;
  }();
  return table;
}

inline float Lookup(const std::vector<float>& table, double phase) {
  // Phases normally stay in 0..1; FM can push them out, hence the floor.
  if (phase < 0 || phase >= 1) phase -= std::floor(phase);
  double p = phase * kTableSize;
  // For a phase just below 1, p can round up to exactly kTableSize, so it is wrapped to 0 to keep
  // i + 1 inside the table. Example: phase 0.5 gives p = 1024 and reads entry 1024 exactly.
  if (p >= kTableSize) p = 0;
  int i = static_cast<int>(p);
  float f = static_cast<float>(p - i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

// The level ramps from 0 to 1 over attack, falls to sustain over decay, then holds. After length
// it falls linearly to 0 over release, starting from the level reached at length. Example: attack
// 0.1 and length 0.05 release from 0.5.
float Envelope(const Instrument& in, double t, double length) {
  auto held = [&](double u) -> float {
    if (u < in.attack) return static_cast<float>(u / in.attack);
    u -= in.attack;
    if (u < in.decay) return 1 - (1 - in.sustain) * static_cast<float>(u / in.decay);
    return in.sustain;
  };
  if (t < length) return held(t);
  double r = t - length;
  if (r >= in.release) return 0;
  return held(length) * static_cast<float>(1 - r / in.release);
}

}  // namespace

// Sums the first 12 harmonics, weighted by harmonics[h], into a table the size of the sine table,
// then scales it so its largest magnitude is 1. If every weight is zero, the table stays all zeros
// and is not empty, so notes using it are silent.
void BuildTable(Instrument& in) {
  in.table.assign(kTableSize + 1, 0.0f);
  float peak = 0;
  for (int i = 0; i <= kTableSize; ++i) {
    float v = 0;
    for (int h = 0; h < 12; ++h)
      if (in.harmonics[h] != 0) v += in.harmonics[h] * std::sin(kTwoPi * (h + 1) * i / kTableSize);
    in.table[i] = v;
    peak = std::max(peak, std::fabs(v));
  }
  if (peak > 0)
    for (float& v : in.table) v /= peak;
}

float MidiToHz(float midi) {
  // MIDI note 69 is 440 Hz and each 12 notes double it: 81 gives 880 Hz and 57 gives 220 Hz.
  return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

void RenderNote(Buffer& buf, double start, double length, float midi, float velocity,
                const Instrument& in) {
  const std::vector<float>& sine = SineTable();
  const std::vector<float>& table = in.table.empty() ? sine : in.table;
  const double freq = MidiToHz(midi);
  const int first = Samples(start);
  // The render covers the release time beyond length so the tail is heard. It stops at the
  // buffer's end. Samples before index 0 are computed but not written, so phase stays continuous.
  const int count = Samples(length + in.release);
  // phase2 starts a quarter cycle ahead, so the detuned second voice does not begin in exact
  // unison.
  double phase = 0, phase2 = 0.25, mod_phase = 0;
  const double detune = std::pow(2.0, in.detune_cents / 1200.0);
  float low = 0;
  // alpha is the low-pass coefficient: 1 passes the oscillator unchanged and 0.02 smooths it
  // heavily.
  const float alpha = std::clamp(in.brightness, 0.02f, 1.0f);
  // Per-sample factors kept incremental: exponentials and the vibrato's pitch
  // are the costly parts of a note.
  float index = in.fm_index;
  // Multiplying by index_fall once per sample makes the FM index decay as e^(-fm_index_decay t).
  const float index_fall = std::exp(-in.fm_index_decay / static_cast<float>(kRate));
  double f = freq;
  for (int i = 0; i < count; ++i) {
    const int at = first + i;
    if (at >= static_cast<int>(buf.size())) break;
    const double t = i / kRate;
    // Pitch is recomputed only every 32 samples and f holds between updates. The vibrato depth is
    // in semitones, which is why it is divided by 12.
    if (in.vibrato_depth > 0 && (i & 31) == 0) {
      // Vibrato fades in, as a player would add it to a held note.
      double depth = in.vibrato_depth * std::min(1.0, t / 0.3);
      f = freq * std::exp2(depth * std::sin(kTwoPi * in.vibrato_rate * t) / 12.0);
    }
    float v;
    if (in.fm_index > 0) {
      float mod = Lookup(sine, mod_phase) * index;
      // The modulator's output, scaled by index in radians, shifts the carrier's phase. Dividing
      // by 2π converts that shift into table cycles. This branch ignores the detuned voice and the
      // instrument table.
      v = Lookup(sine, phase + mod / kTwoPi);
      index *= index_fall;
      mod_phase += f * in.fm_ratio / kRate;
      if (mod_phase >= 1) mod_phase -= std::floor(mod_phase);
    } else {
      v = Lookup(table, phase);
      if (in.detune_cents != 0) v = 0.5f * (v + Lookup(table, phase2));
    }
    phase += f / kRate;
    if (phase >= 1) phase -= 1;
    phase2 += f * detune / kRate;
    if (phase2 >= 1) phase2 -= 1;
    low += alpha * (v - low);
    if (at >= 0) buf[at] += low * Envelope(in, t, length) * velocity * in.gain;
  }
}

void RenderDrum(Buffer& buf, double start, Drum drum, float velocity, uint32_t seed) {
  const std::vector<float>& sine = SineTable();
  const int first = Samples(start);
  double length = 0.35;
  switch (drum) {
    case Drum::Kick:
      length = 0.35;
      break;
    case Drum::Snare:
      length = 0.22;
      break;
    case Drum::ClosedHat:
      length = 0.05;
      break;
    case Drum::OpenHat:
      length = 0.25;
      break;
    case Drum::Clap:
      length = 0.2;
      break;
    case Drum::Tom:
      length = 0.3;
      break;
  }
  // Each drum has a fixed length, set by the switch. Samples past the buffer's end are skipped,
  // and so are writes before index 0.
  const int count = Samples(length);
  Sequence noise(seed);
  float low = 0;
  double phase = 0;
  // Decays as running products: e^(-k t) advanced one sample at a time.
  auto fall = [](float k) { return std::exp(-k / static_cast<float>(kRate)); };
  float e9 = 1, e10 = 1, e12 = 1, e18 = 1, e20 = 1, e30 = 1, e70 = 1, e300 = 1;
  const float f9 = fall(9), f10 = fall(10), f12 = fall(12), f18 = fall(18), f20 = fall(20),
              f30 = fall(30), f70 = fall(70), f300 = fall(300);
  for (int i = 0; i < count; ++i) {
    const int at = first + i;
    if (at >= static_cast<int>(buf.size())) break;
    const float t = static_cast<float>(i / kRate);
    const float n = noise.Unit() * 2 - 1;
    // low is a one-pole low-pass of white noise with coefficient 0.25. high = n - low keeps the
    // brighter remainder.
    low += 0.25f * (n - low);
    const float high = n - low;
    const float fade = 1 - t / static_cast<float>(length);  // ends at zero: no click
    float v = 0;
    switch (drum) {
      case Drum::Kick:
        // The kick's pitch glides from 135 Hz down towards 45 Hz as e30 decays. The tom's glides
        // from 150 Hz towards 90 Hz.
        phase += (45 + 90 * e30) / kRate;
        v = Lookup(sine, phase) * e9 * 0.9f + high * e300 * 0.2f;
        break;
      case Drum::Snare:
        phase += 185 / kRate;
        v = high * e18 * 0.55f + Lookup(sine, phase) * e30 * 0.35f;
        break;
      case Drum::ClosedHat:
        v = high * e70 * 0.35f;
        break;
      case Drum::OpenHat:
        v = high * e12 * 0.25f;
        break;
      case Drum::Clap: {
        // bursts restarts a sharp decay every 12 ms during the first 36 ms, giving three slaps,
        // over a longer e20 tail.
        float bursts = std::exp(-std::fmod(t, 0.012f) * 250) * (t < 0.036f ? 1.0f : 0.0f);
        v = (low * 0.8f + high * 0.4f) * (bursts * 0.6f + e20 * 0.5f);
        break;
      }
      case Drum::Tom:
        phase += (90 + 60 * e12) / kRate;
        v = Lookup(sine, phase) * e10 * 0.7f;
        break;
    }
    // The decays advance only after use, so each holds e^(-k t) for the current sample's t.
    e9 *= f9, e10 *= f10, e12 *= f12, e18 *= f18, e20 *= f20, e30 *= f30, e70 *= f70, e300 *= f300;
    if (at >= 0) buf[at] += v * fade * velocity;
  }
}

void Echo(Buffer& buf, double delay, float feedback, float mix) {
  int d = Samples(delay);
  if (d <= 0) return;
  // Repeats build in a separate wet buffer. Each wet sample takes the dry signal d samples back
  // plus feedback times the wet signal d samples back, smoothed with the previous wet sample. The
  // repeats therefore never feed on the mixed output.
  Buffer wet(buf.size(), 0.0f);
  for (size_t i = d; i < buf.size(); ++i) {
    // A gentle low-pass on the repeats keeps them behind the dry sound.
    float in = buf[i - d] + feedback * wet[i - d];
    wet[i] = 0.6f * in + 0.4f * (i > 0 ? wet[i - 1] : 0.0f);
  }
  for (size_t i = 0; i < buf.size(); ++i) buf[i] += mix * wet[i];
}

void Normalise(Buffer& buf, float peak) {
  float top = 0;
  for (float v : buf) top = std::max(top, std::fabs(v));
  // A silent buffer is left unchanged. Otherwise every sample is scaled so the loudest has
  // magnitude peak.
  if (top <= 0) return;
  float k = peak / top;
  for (float& v : buf) v *= k;
}

void FadeEdges(Buffer& buf, double fade_in, double fade_out) {
  int in = std::min<int>(Samples(fade_in), buf.size());
  int out = std::min<int>(Samples(fade_out), buf.size());
  for (int i = 0; i < in; ++i) buf[i] *= i / float(in);
  // The fade-out counts back from the last sample, which is multiplied by 0, so the buffer ends
  // silent. Both fades are clipped to the buffer length, and where they overlap both factors
  // apply.
  for (int i = 0; i < out; ++i) buf[buf.size() - 1 - i] *= i / float(out);
}

}  // namespace assetgen
