#include "tune_composer.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace assetgen {

namespace {

const int* ModeSteps(Mode mode) {
  static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
  static const int dorian[7] = {0, 2, 3, 5, 7, 9, 10};
  static const int lydian[7] = {0, 2, 4, 6, 7, 9, 11};
  static const int mixolydian[7] = {0, 2, 4, 5, 7, 9, 10};
  static const int phrygian[7] = {0, 1, 3, 5, 7, 8, 10};
  static const int harmonic[7] = {0, 2, 3, 5, 7, 8, 11};
  switch (mode) {
    case Mode::Major:
      return major;
    case Mode::Minor:
      return minor;
    case Mode::Dorian:
      return dorian;
    case Mode::Lydian:
      return lydian;
    case Mode::Mixolydian:
      return mixolydian;
    case Mode::Phrygian:
      return phrygian;
    case Mode::HarmonicMinor:
      return harmonic;
  }
  return major;
}

float DegreeToMidi(const TuneSpec& spec, int degree) {
  int octave = static_cast<int>(std::floor(degree / 7.0));
  int index = degree - octave * 7;
  return static_cast<float>(spec.root + 12 * octave + ModeSteps(spec.mode)[index]);
}

struct Note {
  int step;    // sixteenth within the phrase
  int length;  // sixteenths
  int offset;  // scale steps above the chord's root
};

// A two-bar melodic idea: a rhythm on the eighth-note grid and a contour that
// leans on chord tones at the strong beats.
std::vector<Note> MakeMotif(const TuneSpec& spec, uint32_t seed, bool cadence) {
  Sequence rng(seed);
  const int beats = spec.beats_per_bar * 2;
  std::vector<Note> notes;
  int offset = static_cast<int>(rng.Next() % 3) * 2;  // root, third or fifth
  for (int beat = 0; beat < beats; ++beat) {
    bool last = beat == beats - 1;
    if (cadence && beat >= beats - 2) {
      if (beat == beats - 2) notes.push_back({beat * 4, 8, 0});
      continue;
    }
    float r = rng.Unit();
    bool strong = beat % spec.beats_per_bar == 0;
    auto pick = [&](bool on_chord) {
      int move = static_cast<int>(rng.Next() % 5) - 2;
      offset += move;
      if (on_chord && offset % 2 != 0) offset += (rng.Unit() < 0.5f ? 1 : -1);
      offset = std::clamp(offset, -2, 9);
      return offset;
    };
    if (last && r < 0.6f) continue;  // breathe at the end of a phrase
    if (r < 0.12f * (1.2f - spec.melody_density) && !strong) continue;
    if (r < 0.55f - 0.35f * spec.melody_density || last) {
      int len = (!last && rng.Unit() < 0.3f && beat + 1 < beats) ? 8 : 4;
      notes.push_back({beat * 4, len, pick(strong)});
      if (len == 8) ++beat;
    } else if (r < 0.85f) {
      notes.push_back({beat * 4, 2, pick(strong)});
      notes.push_back({beat * 4 + 2, 2, pick(false)});
    } else {
      notes.push_back({beat * 4, 3, pick(strong)});
      notes.push_back({beat * 4 + 3, 1, pick(false)});
    }
  }
  return notes;
}

float DrumLevel(const std::string& pattern, int step) {
  if (pattern.empty()) return 0;
  char c = pattern[step % pattern.size()];
  return c == 'x' ? 1.0f : c == 'o' ? 0.55f : 0.0f;
}

// Everything one bar plays. `bar` is the musical bar (after the intro's last
// two bars are mapped onto the body's last two), `phrase_bar` its place in
// an 8-bar phrase.
void RenderBar(const TuneSpec& spec, Buffer& buf, double t0, int bar, bool intro, bool last_bar) {
  const double beat = spec.bar_seconds / spec.beats_per_bar;
  const double step = beat / 4;
  const std::vector<int>& chords =
      intro && !spec.intro_chords.empty() ? spec.intro_chords : spec.chords;
  int local = intro ? bar : bar - spec.intro_bars;
  int chord = chords[local % chords.size()];
  uint32_t section_seed = spec.seed * 7919u + (intro ? 17u : 0u);

  // Melody: motifs in the pattern A A' B A'' over eight bars.
  int phrase = (local / 2) % 4;
  int motif_id = phrase == 2 ? 1 : 0;
  bool cadence = (phrase == 3 && (local % 8) >= 6) || (spec.once && last_bar);
  if (phrase == 3 && !cadence) motif_id = 2;
  std::vector<Note> motif =
      MakeMotif(spec, section_seed + motif_id * 31u + (cadence ? 5u : 0u), cadence);
  int half = local % 2;
  for (const Note& n : motif) {
    int bar_of_note = n.step / (spec.beats_per_bar * 4);
    if (bar_of_note != half) continue;
    int s = n.step - half * spec.beats_per_bar * 4;
    float midi = DegreeToMidi(spec, chord + n.offset);
    // Keep the melody in a singable range around the tonic.
    while (midi > spec.root + 19) midi -= 12;
    while (midi < spec.root - 5) midi += 12;
    if (cadence && n.offset == 0) midi = DegreeToMidi(spec, 0);
    RenderNote(buf, t0 + s * step, n.length * step * 0.92, midi, 0.9f, spec.lead);
    if (spec.with_counter)
      RenderNote(buf, t0 + s * step, n.length * step * 0.92, midi - 12 + 0.0f, 0.5f, spec.counter);
  }

  float root = DegreeToMidi(spec, chord) - 12;
  float third = DegreeToMidi(spec, chord + 2) - 12;
  float fifth = DegreeToMidi(spec, chord + 4) - 12;
  if (spec.with_pad) {
    for (float m : {root, third, fifth})
      RenderNote(buf, t0, spec.bar_seconds * 0.98, m, 0.5f, spec.pad);
  }
  float bass_root = DegreeToMidi(spec, chord) - 24;
  while (bass_root > spec.root - 14) bass_root -= 12;
  float bass_fifth = bass_root + (DegreeToMidi(spec, chord + 4) - DegreeToMidi(spec, chord));
  switch (spec.bass_style) {
    case BassStyle::Halves:
      for (int b = 0; b < spec.beats_per_bar; b += 2)
        RenderNote(buf, t0 + b * beat, beat * 1.8, b == 2 ? bass_fifth : bass_root, 0.9f,
                   spec.bass);
      break;
    case BassStyle::Pulse:
      for (int e = 0; e < spec.beats_per_bar * 2; ++e)
        RenderNote(buf, t0 + e * beat / 2, beat * 0.42, e % 4 == 3 ? bass_root + 12 : bass_root,
                   0.8f, spec.bass);
      break;
    case BassStyle::Walk:
      for (int b = 0; b < spec.beats_per_bar; ++b) {
        float notes[4] = {bass_root, bass_fifth, bass_root + 12, bass_fifth};
        RenderNote(buf, t0 + b * beat, beat * 0.85, notes[b % 4], 0.85f, spec.bass);
      }
      break;
    case BassStyle::Held:
      RenderNote(buf, t0, spec.bar_seconds * 0.97, bass_root, 0.9f, spec.bass);
      break;
    case BassStyle::None:
      break;
  }

  float arp_notes[4] = {root + 12, third + 12, fifth + 12, root + 24};
  switch (spec.arp_style) {
    case ArpStyle::None:
      break;
    case ArpStyle::UpEighths:
      for (int e = 0; e < spec.beats_per_bar * 2; ++e)
        RenderNote(buf, t0 + e * beat / 2, beat * 0.45, arp_notes[e % 4], 0.6f, spec.arp);
      break;
    case ArpStyle::UpDownSixteenths: {
      const int order[6] = {0, 1, 2, 3, 2, 1};
      for (int s = 0; s < spec.beats_per_bar * 4; ++s)
        RenderNote(buf, t0 + s * step, step * 0.9, arp_notes[order[s % 6]], 0.5f, spec.arp);
      break;
    }
    case ArpStyle::Broken: {
      const int order[6] = {0, 2, 1, 3, 2, 1};
      for (int e = 0; e < spec.beats_per_bar * 2; ++e)
        RenderNote(buf, t0 + e * beat / 2, beat * 0.9, arp_notes[order[e % 6]], 0.55f, spec.arp);
      break;
    }
  }

  const int steps = spec.beats_per_bar * 4;
  bool fill = (local % 8) == 7 && !spec.once;
  for (int s = 0; s < steps; ++s) {
    double t = t0 + s * step;
    uint32_t seed = spec.seed * 131u + static_cast<uint32_t>(bar * 64 + s);
    if (float k = DrumLevel(spec.kick, s)) RenderDrum(buf, t, Drum::Kick, 0.85f * k, seed);
    float sn = DrumLevel(spec.snare, s);
    if (fill && s >= steps - 4 && !spec.snare.empty()) sn = 0.45f + 0.15f * (s - (steps - 4));
    if (sn > 0) RenderDrum(buf, t, Drum::Snare, 0.6f * sn, seed + 1);
    if (float h = DrumLevel(spec.hat, s)) RenderDrum(buf, t, Drum::ClosedHat, 0.5f * h, seed + 2);
  }
}

}  // namespace

double LoopStartSeconds(const TuneSpec& spec) {
  return spec.intro_bars * spec.bar_seconds;
}

Buffer ComposeTune(const TuneSpec& spec) {
  const double bar = spec.bar_seconds;
  if (spec.once) {
    // Bars, then a held tonic chord that dies away.
    double total = (spec.bars + 2) * bar;
    Buffer buf(Samples(total), 0.0f);
    for (int b = 0; b < spec.bars; ++b) RenderBar(spec, buf, b * bar, b, false, b == spec.bars - 1);
    double end = spec.bars * bar;
    for (int d : {0, 2, 4, 7})
      RenderNote(buf, end, bar * 1.2, DegreeToMidi(spec, d) - 12, 0.55f, spec.pad);
    RenderNote(buf, end, bar * 1.2, DegreeToMidi(spec, 0) - 24, 0.7f, spec.bass);
    Echo(buf, spec.echo_beats * bar / spec.beats_per_bar, spec.echo_feedback, spec.echo_mix);
    FadeEdges(buf, 0.005, bar * 0.8);
    Normalise(buf, spec.peak);
    return buf;
  }
  // Render intro + body + body in one line: the second pass of the body hears
  // the first pass's tails exactly as the loop will, so it becomes the body.
  const int intro = spec.intro_bars, body = spec.bars;
  Buffer line(Samples((intro + 2 * body) * bar + 0.01), 0.0f);
  for (int b = 0; b < intro + 2 * body; ++b) {
    bool in_intro = b < intro;
    int musical = in_intro ? b : intro + (b - intro) % body;
    // The intro ends with the body's last two bars, so that whatever rings on
    // into the body is the same on the way in and at every loop.
    if (in_intro && b >= intro - 2) {
      RenderBar(spec, line, b * bar, intro + body - (intro - b), false, false);
    } else {
      RenderBar(spec, line, b * bar, musical, in_intro, false);
    }
  }
  Echo(line, spec.echo_beats * bar / spec.beats_per_bar, spec.echo_feedback, spec.echo_mix);
  Buffer out(Samples(intro * bar) + Samples(body * bar));
  int intro_samples = Samples(intro * bar);
  int body_samples = static_cast<int>(out.size()) - intro_samples;
  int second_pass = Samples((intro + body) * bar);
  for (int i = 0; i < intro_samples; ++i) out[i] = line[i];
  for (int i = 0; i < body_samples; ++i) out[intro_samples + i] = line[second_pass + i];
  Normalise(out, spec.peak);
  return out;
}

}  // namespace assetgen
