/*
 * Turns a TunePlan into mono samples, bar by bar. ComposeTune calls RenderBar for each bar into
 * one shared buffer. RenderBar picks the bar's chord, grows a two-bar motif with MakeMotif, turns
 * scale degrees into MIDI notes through DegreeToMidi and ModeSteps, and adds melody, pad, bass,
 * arpeggio and drums with RenderNote and RenderDrum. Random choices are seeded from plan.seed, the
 * bar and the step. Echo runs over the whole buffer, and Normalise runs last, so the plan's peak
 * applies to the finished mix.
 */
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

float DegreeToMidi(const TunePlan& plan, int degree) {
  // Degrees outside 0..6 wrap into other octaves: with root 60 in major, degree -1 gives 60 - 12 +
  // 11 = 59, and degree 9 gives 60 + 12 + 4 = 76.
  int octave = static_cast<int>(std::floor(degree / 7.0));
  int index = degree - octave * 7;
  return static_cast<float>(plan.root + 12 * octave + ModeSteps(plan.mode)[index]);
}

struct Note {
  int step;    // sixteenth within the phrase
  int length;  // sixteenths
  int offset;  // scale steps above the chord's root
};

// A two-bar melodic idea: a rhythm on the eighth-note grid and a contour that
// leans on chord tones at the strong beats.
std::vector<Note> MakeMotif(const TunePlan& plan, uint32_t seed, bool cadence) {
  Sequence rng(seed);
  const int beats = plan.beats_per_bar * 2;
  std::vector<Note> notes;
  int offset = static_cast<int>(rng.Next() % 3) * 2;  // root, third or fifth
  for (int beat = 0; beat < beats; ++beat) {
    bool last = beat == beats - 1;
    // A cadence replaces the last two beats with one eight-sixteenth note on the chord root.
    if (cadence && beat >= beats - 2) {
      if (beat == beats - 2) notes.push_back({beat * 4, 8, 0});
      continue;
    }
    float r = rng.Unit();
    bool strong = beat % plan.beats_per_bar == 0;
    // Each call draws from rng, so the order of pick calls and branches fixes the whole motif for
    // a seed, and reordering them changes every tune. On a chord tone, an odd offset is nudged to
    // a neighbouring even one, because offsets 0, 2 and 4 are the triad.
    auto pick = [&](bool on_chord) {
      int move = static_cast<int>(rng.Next() % 5) - 2;
      offset += move;
      if (on_chord && offset % 2 != 0) offset += (rng.Unit() < 0.5f ? 1 : -1);
      offset = std::clamp(offset, -2, 9);
      return offset;
    };
    if (last && r < 0.6f) continue;  // breathe at the end of a phrase
    // Higher density means fewer rests and fewer long notes. At 0.6, a weak beat rests when r <
    // 0.072, takes a quarter or half note when r < 0.34, an eighth pair when r < 0.85, and a
    // dotted pair otherwise.
    if (r < 0.12f * (1.2f - plan.melody_density) && !strong) continue;
    if (r < 0.55f - 0.35f * plan.melody_density || last) {
      int len = (!last && rng.Unit() < 0.3f && beat + 1 < beats) ? 8 : 4;
      notes.push_back({beat * 4, len, pick(strong)});
      // A half note also covers the next beat, so that beat is skipped.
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

// A player's touch: downbeats a little stronger, every note a little
// different, the same on every run.
float Touch(uint32_t seed, int bar, int sixteenth, int beats_per_bar) {
  // In 4/4, sixteenth 0 gets 1.08, sixteenths 4, 8 and 12 get 1.0, and all others get 0.9.
  float accent = sixteenth % (beats_per_bar * 4) == 0 ? 1.08f : sixteenth % 4 == 0 ? 1.0f : 0.9f;
  return accent * (0.9f + 0.2f * HashUnit(bar, sixteenth, seed));
}

float DrumLevel(const std::string& pattern, int step) {
  if (pattern.empty()) return 0;
  // Steps past the pattern's length wrap around it. Any character other than 'x' or 'o' is silent,
  // and an empty pattern silences the part.
  char c = pattern[step % pattern.size()];
  return c == 'x' ? 1.0f : c == 'o' ? 0.55f : 0.0f;
}

// Everything one bar plays. `bar` is the musical bar (after the intro's last
// two bars are mapped onto the body's last two), `phrase_bar` its place in
// an 8-bar phrase.
void RenderBar(const TunePlan& plan, Buffer& buf, double t0, int bar, bool intro, bool last_bar) {
  const double beat = plan.bar_seconds / plan.beats_per_bar;
  const double step = beat / 4;
  const std::vector<int>& chords =
      intro && !plan.intro_chords.empty() ? plan.intro_chords : plan.chords;
  int local = intro ? bar : bar - plan.intro_bars;
  int chord = chords[local % chords.size()];
  // Intro bars get a different seed, so their motifs differ from the body's.
  uint32_t section_seed = plan.seed * 7919u + (intro ? 17u : 0u);

  // Melody: motifs in the pattern A A' B A'' over eight bars.
  int phrase = (local / 2) % 4;
  int motif_id = phrase == 2 ? 1 : 0;
  bool cadence = (phrase == 3 && (local % 8) >= 6) || (plan.once && last_bar);
  if (phrase == 3 && !cadence) motif_id = 2;
  std::vector<Note> motif =
      MakeMotif(plan, section_seed + motif_id * 31u + (cadence ? 5u : 0u), cadence);
  // Each motif spans two bars; half selects the notes of the bar being rendered.
  int half = local % 2;
  for (const Note& n : motif) {
    int bar_of_note = n.step / (plan.beats_per_bar * 4);
    if (bar_of_note != half) continue;
    int s = n.step - half * plan.beats_per_bar * 4;
    float midi = DegreeToMidi(plan, chord + n.offset);
    // Keep the melody in a singable range around the tonic.
    while (midi > plan.root + 19) midi -= 12;
    while (midi < plan.root - 5) midi += 12;
    // On a cadence, the root-offset note is pinned to the tonic itself, after the folding.
    if (cadence && n.offset == 0) midi = DegreeToMidi(plan, 0);
    RenderNote(buf, t0 + s * step, n.length * step * 0.92, midi,
               0.85f * Touch(plan.seed, bar, s, plan.beats_per_bar), plan.lead);
    if (plan.with_counter)
      RenderNote(buf, t0 + s * step, n.length * step * 0.92, midi - 12 + 0.0f, 0.5f, plan.counter);
  }

  float root = DegreeToMidi(plan, chord) - 12;
  float third = DegreeToMidi(plan, chord + 2) - 12;
  float fifth = DegreeToMidi(plan, chord + 4) - 12;
  if (plan.with_pad) {
    for (float m : {root, third, fifth})
      RenderNote(buf, t0, plan.bar_seconds * 0.98, m, 0.5f, plan.pad);
  }
  float bass_root = DegreeToMidi(plan, chord) - 24;
  while (bass_root > plan.root - 14) bass_root -= 12;
  float bass_fifth = bass_root + (DegreeToMidi(plan, chord + 4) - DegreeToMidi(plan, chord));
  switch (plan.bass_style) {
    case BassStyle::Halves:
      for (int b = 0; b < plan.beats_per_bar; b += 2)
        RenderNote(buf, t0 + b * beat, beat * 1.8, b == 2 ? bass_fifth : bass_root, 0.9f,
                   plan.bass);
      break;
    case BassStyle::Pulse:
      for (int e = 0; e < plan.beats_per_bar * 2; ++e)
        RenderNote(buf, t0 + e * beat / 2, beat * 0.42, e % 4 == 3 ? bass_root + 12 : bass_root,
                   0.8f, plan.bass);
      break;
    case BassStyle::Walk:
      for (int b = 0; b < plan.beats_per_bar; ++b) {
        float notes[4] = {bass_root, bass_fifth, bass_root + 12, bass_fifth};
        RenderNote(buf, t0 + b * beat, beat * 0.85, notes[b % 4], 0.85f, plan.bass);
      }
      break;
    case BassStyle::Held:
      RenderNote(buf, t0, plan.bar_seconds * 0.97, bass_root, 0.9f, plan.bass);
      break;
    case BassStyle::None:
      break;
  }

  // The arpeggio reuses the pad's triad an octave higher and adds the root two octaves up.
  float arp_notes[4] = {root + 12, third + 12, fifth + 12, root + 24};
  switch (plan.arp_style) {
    case ArpStyle::None:
      break;
    case ArpStyle::UpEighths:
      for (int e = 0; e < plan.beats_per_bar * 2; ++e)
        RenderNote(buf, t0 + e * beat / 2, beat * 0.45, arp_notes[e % 4],
                   0.6f * Touch(plan.seed + 1, bar, e * 2, plan.beats_per_bar), plan.arp);
      break;
    case ArpStyle::UpDownSixteenths: {
      const int order[6] = {0, 1, 2, 3, 2, 1};
      for (int s = 0; s < plan.beats_per_bar * 4; ++s)
        RenderNote(buf, t0 + s * step, step * 0.9, arp_notes[order[s % 6]],
                   0.5f * Touch(plan.seed + 1, bar, s, plan.beats_per_bar), plan.arp);
      break;
    }
    case ArpStyle::Broken: {
      const int order[6] = {0, 2, 1, 3, 2, 1};
      for (int e = 0; e < plan.beats_per_bar * 2; ++e)
        RenderNote(buf, t0 + e * beat / 2, beat * 0.9, arp_notes[order[e % 6]],
                   0.55f * Touch(plan.seed + 1, bar, e * 2, plan.beats_per_bar), plan.arp);
      break;
    }
  }

  const int steps = plan.beats_per_bar * 4;
  bool fill = (local % 8) == 7 && !plan.once;
  for (int s = 0; s < steps; ++s) {
    double t = t0 + s * step;
    // Each hit gets its own seed from the plan seed, bar and step. The +1 and +2 below keep the
    // snare and hat noise apart from the kick's.
    uint32_t seed = plan.seed * 131u + static_cast<uint32_t>(bar * 64 + s);
    if (float k = DrumLevel(plan.kick, s)) RenderDrum(buf, t, Drum::Kick, 0.85f * k, seed);
    float sn = DrumLevel(plan.snare, s);
    // In the last bar of every eight-bar phrase of a looping tune, the final four sixteenths
    // become a snare build of 0.45, 0.6, 0.75 and 0.9, provided a snare pattern exists.
    if (fill && s >= steps - 4 && !plan.snare.empty()) sn = 0.45f + 0.15f * (s - (steps - 4));
    if (sn > 0) RenderDrum(buf, t, Drum::Snare, 0.6f * sn, seed + 1);
    if (float h = DrumLevel(plan.hat, s)) RenderDrum(buf, t, Drum::ClosedHat, 0.5f * h, seed + 2);
  }
}

}  // namespace

double LoopStartSeconds(const TunePlan& plan) {
  // The body in ComposeTune's looping output starts at Samples of this value.
  return plan.intro_bars * plan.bar_seconds;
}

Buffer ComposeTune(const TunePlan& plan) {
  const double bar = plan.bar_seconds;
  if (plan.once) {
    // Bars, then a held tonic chord that dies away.
    double total = (plan.bars + 2) * bar;
    Buffer buf(Samples(total), 0.0f);
    for (int b = 0; b < plan.bars; ++b) RenderBar(plan, buf, b * bar, b, false, b == plan.bars - 1);
    double end = plan.bars * bar;
    for (int d : {0, 2, 4, 7})
      RenderNote(buf, end, bar * 1.2, DegreeToMidi(plan, d) - 12, 0.55f, plan.pad);
    RenderNote(buf, end, bar * 1.2, DegreeToMidi(plan, 0) - 24, 0.7f, plan.bass);
    // echo_beats is converted to seconds: 0.75 beats of a 2.857 s four-beat bar is about 0.536 s.
    Echo(buf, plan.echo_beats * bar / plan.beats_per_bar, plan.echo_feedback, plan.echo_mix);
    FadeEdges(buf, 0.005, bar * 0.8);
    Normalise(buf, plan.peak);
    return buf;
  }
  // Render intro + body + body in one line: the second pass of the body hears
  // the first pass's tails exactly as the loop will, so it becomes the body.
  const int intro = plan.intro_bars, body = plan.bars;
  // The extra 0.01 s is slack for rounding. For 1.464 s bars with 2 intro and 16 body bars, the
  // second pass ends at sample 2,195,121, while the line holds 2,195,563.
  Buffer line(Samples((intro + 2 * body) * bar + 0.01), 0.0f);
  for (int b = 0; b < intro + 2 * body; ++b) {
    bool in_intro = b < intro;
    int musical = in_intro ? b : intro + (b - intro) % body;
    // The intro ends with the body's last two bars, so that whatever rings on
    // into the body is the same on the way in and at every loop.
    if (in_intro && b >= intro - 2) {
      // Intro bars intro - 2 and intro - 1 play body bars body - 2 and body - 1 with intro false,
      // so they use the body's chords and seeds.
      RenderBar(plan, line, b * bar, intro + body - (intro - b), false, false);
    } else {
      RenderBar(plan, line, b * bar, musical, in_intro, false);
    }
  }
  // Echo runs before slicing, so echoes from the first pass of the body feed into the second.
  Echo(line, plan.echo_beats * bar / plan.beats_per_bar, plan.echo_feedback, plan.echo_mix);
  Buffer out(Samples(intro * bar) + Samples(body * bar));
  int intro_samples = Samples(intro * bar);
  int body_samples = static_cast<int>(out.size()) - intro_samples;
  int second_pass = Samples((intro + body) * bar);
  for (int i = 0; i < intro_samples; ++i) out[i] = line[i];
  // No fade is applied: the copied body begins with the tails of its own end, so its end runs
  // straight into its start when looped.
  for (int i = 0; i < body_samples; ++i) out[intro_samples + i] = line[second_pass + i];
  Normalise(out, plan.peak);
  return out;
}

}  // namespace assetgen
