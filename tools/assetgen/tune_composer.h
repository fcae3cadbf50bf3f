// Turns a short description of a tune (key, mode, tempo, chords, timbres,
// drum pattern) into samples: a melody grown from a seeded motif, bass, pads,
// arpeggios and drums. Looping tunes come out as an exact whole number of
// bars whose release tails wrap around into their own start, so the loop
// joins without a click.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "synth.h"

namespace assetgen {

enum class Mode { Major, Minor, Dorian, Lydian, Mixolydian, Phrygian, HarmonicMinor };

enum class BassStyle { Halves, Pulse, Walk, Held, None };
enum class ArpStyle { None, UpEighths, UpDownSixteenths, Broken };

struct TunePlan {
  std::string path;
  uint32_t seed = 1;
  int root = 60;  // MIDI note of the key's tonic, melody octave
  Mode mode = Mode::Major;
  int beats_per_bar = 4;
  double bar_seconds = 2.0;
  std::vector<int> chords;        // scale degree of each bar's chord, cycled
  std::vector<int> intro_chords;  // the same for the bars before the loop start
  int bars = 8;                   // bars of the loop body
  int intro_bars = 0;             // bars before the loop start (the loop start is their end)
  bool once = false;              // plays once: ends on the tonic and fades
  float melody_density = 0.6f;
  Instrument lead, pad, bass, arp, counter;
  bool with_pad = true, with_counter = false;
  BassStyle bass_style = BassStyle::Halves;
  ArpStyle arp_style = ArpStyle::None;
  // Drum steps of one bar, one character per sixteenth: 'x' loud, 'o' soft.
  std::string kick, snare, hat;
  float echo_beats = 0.75f, echo_feedback = 0.3f, echo_mix = 0.25f;
  float peak = 0.42f;  // music sits well below the effects
};

// The finished tune (mono, 44.1 kHz).
Buffer ComposeTune(const TunePlan& plan);

// Seconds of a loop start for a tune with an intro.
double LoopStartSeconds(const TunePlan& plan);

}  // namespace assetgen
