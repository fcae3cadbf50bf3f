// A small synthesiser: wavetable and FM voices with envelopes, a few drums and
// an echo, rendering into plain float buffers at 44.1 kHz (mono).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace assetgen {

using Buffer = std::vector<float>;

struct Instrument {
  std::array<float, 12> harmonics{1};                    // amplitude of harmonics 1..12
  float fm_ratio = 0, fm_index = 0, fm_index_decay = 0;  // FM when fm_index > 0
  float attack = 0.01f, decay = 0.2f, sustain = 0.6f, release = 0.2f;  // seconds, level
  float vibrato_depth = 0, vibrato_rate = 5.5f;                        // semitones, Hz
  float detune_cents = 0;  // a second oscillator this far off, for width
  float brightness = 1;    // 1 = as built; lower softens with a one-pole filter
  float gain = 0.3f;
  std::vector<float> table;  // built from the harmonics by BuildTable
};

void BuildTable(Instrument& instrument);

float MidiToHz(float midi);

// Adds one note into buf starting at `start` (seconds), held `length`
// seconds, then released. Samples past the end of buf are dropped.
void RenderNote(Buffer& buf, double start, double length, float midi, float velocity,
                const Instrument& instrument);

enum class Drum { Kick, Snare, ClosedHat, OpenHat, Clap, Tom };
void RenderDrum(Buffer& buf, double start, Drum drum, float velocity, uint32_t seed);

// A feedback echo mixed into buf (delay in seconds).
void Echo(Buffer& buf, double delay, float feedback, float mix);
// Scales buf so that its largest sample is `peak`.
void Normalise(Buffer& buf, float peak);
// Short fades at both ends, so a sound never starts or stops with a click.
void FadeEdges(Buffer& buf, double fade_in, double fade_out);

inline int Samples(double seconds) {
  return static_cast<int>(seconds * 44100.0 + 0.5);
}

}  // namespace assetgen
