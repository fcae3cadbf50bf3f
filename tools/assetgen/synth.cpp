#include "synth.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace assetgen {

namespace {

constexpr double kRate = 44100.0;
constexpr int kTableSize = 2048;
constexpr float kTwoPi = 6.28318530718f;

const std::vector<float>& SineTable() {
  static const std::vector<float> table = [] {
    std::vector<float> t(kTableSize + 1);
    for (int i = 0; i <= kTableSize; ++i) t[i] = std::sin(kTwoPi * i / kTableSize);
    return t;
  }();
  return table;
}

inline float Lookup(const std::vector<float>& table, double phase) {
  double p = (phase - std::floor(phase)) * kTableSize;
  int i = static_cast<int>(p);
  float f = static_cast<float>(p - i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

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
  return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

void RenderNote(Buffer& buf, double start, double length, float midi, float velocity,
                const Instrument& in) {
  const std::vector<float>& sine = SineTable();
  const std::vector<float>& table = in.table.empty() ? sine : in.table;
  double freq = MidiToHz(midi);
  int first = Samples(start);
  int count = Samples(length + in.release);
  double phase = 0, phase2 = 0.25, mod_phase = 0;
  double detune = std::pow(2.0, in.detune_cents / 1200.0);
  float low = 0;
  float alpha = std::clamp(in.brightness, 0.02f, 1.0f);
  for (int i = 0; i < count; ++i) {
    int at = first + i;
    if (at < 0) continue;
    if (at >= static_cast<int>(buf.size())) break;
    double t = i / kRate;
    double f = freq;
    if (in.vibrato_depth > 0) {
      // Vibrato fades in, as a player would add it to a held note.
      double depth = in.vibrato_depth * std::min(1.0, t / 0.3);
      f *= std::pow(2.0, depth * std::sin(kTwoPi * in.vibrato_rate * t) / 12.0);
    }
    float v;
    if (in.fm_index > 0) {
      float index = in.fm_index * std::exp(-in.fm_index_decay * static_cast<float>(t));
      float mod = Lookup(sine, mod_phase) * index;
      v = Lookup(sine, phase + mod / kTwoPi);
      mod_phase += f * in.fm_ratio / kRate;
    } else {
      v = Lookup(table, phase);
      if (in.detune_cents != 0) v = 0.5f * (v + Lookup(table, phase2));
    }
    phase += f / kRate;
    phase2 += f * detune / kRate;
    low += alpha * (v - low);
    buf[at] += low * Envelope(in, t, length) * velocity * in.gain;
  }
}

void RenderDrum(Buffer& buf, double start, Drum drum, float velocity, uint32_t seed) {
  int first = Samples(start);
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
  int count = Samples(length);
  Sequence noise(seed);
  float low = 0, phase = 0;
  for (int i = 0; i < count; ++i) {
    int at = first + i;
    if (at < 0) continue;
    if (at >= static_cast<int>(buf.size())) break;
    float t = static_cast<float>(i / kRate);
    float n = noise.Unit() * 2 - 1;
    low += 0.25f * (n - low);
    float high = n - low;
    float fade = 1 - t / static_cast<float>(length);  // ends at zero: no click
    float v = 0;
    switch (drum) {
      case Drum::Kick: {
        float f = 45 + 90 * std::exp(-t * 30);
        phase += f / 44100.0f;
        v = std::sin(kTwoPi * phase) * std::exp(-t * 9) * 0.9f + high * std::exp(-t * 300) * 0.2f;
        break;
      }
      case Drum::Snare:
        phase += 185 / 44100.0f;
        v = high * std::exp(-t * 18) * 0.55f + std::sin(kTwoPi * phase) * std::exp(-t * 30) * 0.35f;
        break;
      case Drum::ClosedHat:
        v = high * std::exp(-t * 70) * 0.35f;
        break;
      case Drum::OpenHat:
        v = high * std::exp(-t * 12) * 0.25f;
        break;
      case Drum::Clap: {
        float bursts = std::exp(-std::fmod(t, 0.012f) * 250) * (t < 0.036f ? 1.0f : 0.0f);
        v = (low * 0.8f + high * 0.4f) * (bursts * 0.6f + std::exp(-t * 20) * 0.5f);
        break;
      }
      case Drum::Tom: {
        float f = 90 + 60 * std::exp(-t * 12);
        phase += f / 44100.0f;
        v = std::sin(kTwoPi * phase) * std::exp(-t * 10) * 0.7f;
        break;
      }
    }
    buf[at] += v * fade * velocity;
  }
}

void Echo(Buffer& buf, double delay, float feedback, float mix) {
  int d = Samples(delay);
  if (d <= 0) return;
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
  if (top <= 0) return;
  float k = peak / top;
  for (float& v : buf) v *= k;
}

void FadeEdges(Buffer& buf, double fade_in, double fade_out) {
  int in = std::min<int>(Samples(fade_in), buf.size());
  int out = std::min<int>(Samples(fade_out), buf.size());
  for (int i = 0; i < in; ++i) buf[i] *= i / float(in);
  for (int i = 0; i < out; ++i) buf[buf.size() - 1 - i] *= i / float(out);
}

}  // namespace assetgen
