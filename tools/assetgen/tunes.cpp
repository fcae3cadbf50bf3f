// The seventeen tunes: title, ranking, one per planet, the two bonus tunes and
// the two endings, each with its own key, mode, tempo and instruments.
#include <string>

#include "instruments.h"
#include "ogg_writer.h"
#include "tasks.h"
#include "tune_composer.h"

namespace assetgen {

namespace {

// Gives seconds per bar from beats and tempo: Bar(4, 120) = 2.0 s, and Bar(3, 138) ≈ 1.304 s.
double Bar(int beats, double bpm) {
  return beats * 60.0 / bpm;
}

// The order of this list sets each tune's serial in AddTuneTasks, so inserting a tune shifts the
// serials of every later one.
std::vector<TunePlan> TunePlans() {
  std::vector<TunePlan> plans;
  auto add = [&](TunePlan s) { plans.push_back(std::move(s)); };

  {  // Title: airy lydian bells over a slow pad.
    TunePlan s;
    s.path = "音楽/Title(20120413_short)_441.ogg";
    s.seed = 11, s.root = 65, s.mode = Mode::Lydian, s.bar_seconds = Bar(4, 84), s.bars = 8;
    s.chords = {0, 1, 5, 4, 0, 1, 3, 4};
    s.lead = Bell(0.26f), s.pad = SoftPad(), s.bass = Bass(0.22f), s.arp = Glass(0.08f);
    s.bass_style = BassStyle::Held, s.arp_style = ArpStyle::UpEighths, s.melody_density = 0.45f;
    // Drum strings hold one character per sixteenth, so 16 characters fill a four-beat bar. Here
    // the kick falls on beats 1 and 3, and a soft hat on beats 2 and 4.
    s.kick = "x.......x.......", s.hat = "....o.......o...";
    s.echo_beats = 0.75f, s.echo_feedback = 0.4f, s.echo_mix = 0.35f;
    add(s);
  }
  {  // Ranking and config: an easy-going electric piano.
    TunePlan s;
    s.path = "音楽/result2_config.ogg";
    s.seed = 12, s.root = 72, s.mode = Mode::Major, s.bar_seconds = Bar(4, 100), s.bars = 8;
    s.chords = {0, 5, 3, 4, 0, 5, 1, 4};
    s.lead = ElectricPiano(0.24f), s.pad = SoftPad(0.05f), s.bass = Bass();
    // This tune sets no arp_style, so it keeps None and no arpeggio plays.
    s.bass_style = BassStyle::Walk, s.melody_density = 0.55f;
    s.kick = "x.......x.......", s.snare = "....o.......o...", s.hat = "o.o.o.o.o.o.o.o.";
    add(s);
  }
  {  // Pluto: cold and far away, glassy and sparse.
    TunePlan s;
    s.path = "音楽/Pluto_16bit_121215_1750.ogg";
    s.seed = 21, s.root = 64, s.mode = Mode::Minor, s.bar_seconds = Bar(4, 80), s.bars = 8;
    // Chord numbers are scale degrees in the plan's mode, so 5 is the triad on the sixth degree
    // and 4 the one on the fifth.
    s.chords = {0, 5, 3, 4, 0, 5, 6, 4};
    s.lead = Glass(0.26f), s.pad = SoftPad(0.08f), s.bass = Bass(0.24f), s.arp = Bell(0.06f);
    s.bass_style = BassStyle::Held, s.arp_style = ArpStyle::Broken, s.melody_density = 0.4f;
    s.kick = "x.........x.....", s.hat = "....o.......o...";
    // 1.5 beats at 80 beats per minute is an echo delay of 1.125 s.
    s.echo_beats = 1.5f, s.echo_feedback = 0.45f, s.echo_mix = 0.35f;
    add(s);
  }
  {  // Neptune: deep blue dorian, flute over rippling plucks.
    TunePlan s;
    s.path = "音楽/NEPTUNE (20120125_44.1_16).ogg";
    s.seed = 22, s.root = 62, s.mode = Mode::Dorian, s.bar_seconds = Bar(4, 96), s.bars = 8;
    s.chords = {0, 3, 0, 3, 5, 6, 0, 4};
    s.lead = Flute(), s.pad = StringPad(0.06f), s.bass = Bass(), s.arp = Pluck(0.09f);
    s.bass_style = BassStyle::Halves, s.arp_style = ArpStyle::UpDownSixteenths;
    s.kick = "x.....x...x.....", s.snare = "....o.......o...", s.hat = "..o...o...o...o.";
    add(s);
  }
  {  // Uranus: a tilted, quirky mixolydian square-wave tune.
    TunePlan s;
    s.path = "音楽/Uranus_120123_2_16bit_Loop++++.ogg";
    s.seed = 23, s.root = 70, s.mode = Mode::Mixolydian, s.bar_seconds = Bar(4, 112), s.bars = 8;
    s.chords = {0, 6, 3, 0, 0, 6, 4, 4};
    s.lead = SquareLead(), s.pad = SoftPad(0.05f), s.bass = SynthBass();
    s.bass_style = BassStyle::Pulse, s.melody_density = 0.7f;
    // The snare ends each bar with a soft hit on the last sixteenth.
    s.kick = "x...x...x...x...", s.snare = "....x.......x..o", s.hat = "xoxoxoxoxoxoxoxo";
    add(s);
  }
  {  // Saturn: a stately waltz for the rings.
    TunePlan s;
    s.path = "音楽/SATURN (20120125_44.1_16_plus).ogg";
    s.seed = 24, s.root = 67, s.mode = Mode::Major, s.beats_per_bar = 3,
    s.bar_seconds = Bar(3, 138);
    // Sixteen bars over these eight chords play the progression twice, and each eight-bar phrase
    // ends in a snare fill.
    s.bars = 16;
    s.chords = {0, 3, 4, 0, 5, 1, 4, 4};
    s.lead = Organ(), s.pad = StringPad(0.05f), s.bass = Bass(), s.arp = MusicBox(0.08f);
    s.bass_style = BassStyle::Halves, s.arp_style = ArpStyle::Broken, s.melody_density = 0.5f;
    // Three beats give 12 sixteenths, so each drum string is 12 characters long.
    s.kick = "x...........", s.snare = "....o...o...", s.hat = "..o...o...o.";
    add(s);
  }
  {  // Jupiter: a bright brass march.
    TunePlan s;
    s.path = "音楽/Jupiter_16bit_111215_1846+.ogg";
    s.seed = 25, s.root = 72, s.mode = Mode::Major, s.bar_seconds = Bar(4, 120), s.bars = 8;
    s.chords = {0, 3, 4, 0, 5, 3, 4, 4};
    s.lead = BrassLead(), s.pad = StringPad(0.06f), s.bass = Bass();
    s.bass_style = BassStyle::Walk, s.melody_density = 0.6f;
    s.kick = "x...x...x...x...", s.snare = "....x.......x.xo", s.hat = "x.x.x.x.x.x.x.x.";
    add(s);
  }
  {  // The asteroid belt: tense phrygian drive through the rocks.
    TunePlan s;
    s.path = "音楽/ASTEROID (20120124_44.1_16).ogg";
    s.seed = 26, s.root = 69, s.mode = Mode::Phrygian, s.bar_seconds = Bar(4, 140), s.bars = 16;
    // In phrygian, degree 1 lies a semitone above the tonic, so the chords move mostly between the
    // tonic and that flat second.
    s.chords = {0, 0, 1, 1, 0, 0, 6, 1};
    s.lead = SquareLead(0.13f), s.pad = SoftPad(0.05f), s.bass = SynthBass(), s.arp = Pluck(0.08f);
    s.bass_style = BassStyle::Pulse, s.arp_style = ArpStyle::UpDownSixteenths,
    s.melody_density = 0.35f;
    s.kick = "x..x..x...x..x..", s.snare = "....x.......x...", s.hat = "xoxoxoxoxoxoxoxo";
    add(s);
  }
  {  // Mars: a martial harmonic-minor theme.
    TunePlan s;
    s.path = "音楽/MARS(20120125_44.1_16).ogg";
    s.seed = 27, s.root = 63, s.mode = Mode::HarmonicMinor, s.bar_seconds = Bar(4, 128),
    s.bars = 16;
    s.chords = {0, 0, 5, 4, 0, 3, 4, 4};
    s.lead = BrassLead(0.19f), s.pad = StringPad(0.07f), s.bass = SynthBass();
    s.bass_style = BassStyle::Pulse, s.melody_density = 0.55f;
    s.kick = "x...x..xx...x...", s.snare = "....x.......x...", s.hat = "o.o.o.o.o.o.o.o.";
    add(s);
  }
  {  // The earth: warm and hopeful, a flute over a guitar-like pluck.
    TunePlan s;
    s.path = "音楽/Earth_16bit_120117_1336.ogg";
    s.seed = 28, s.root = 69, s.mode = Mode::Major, s.bar_seconds = Bar(4, 104), s.bars = 8;
    s.chords = {0, 4, 5, 3, 0, 4, 3, 4};
    s.lead = Flute(0.26f), s.pad = SoftPad(0.06f), s.bass = Bass(), s.arp = Pluck(0.1f);
    s.bass_style = BassStyle::Halves, s.arp_style = ArpStyle::Broken, s.melody_density = 0.55f;
    s.kick = "x.......x.x.....", s.snare = "....x.......x...", s.hat = "o.o.o.o.o.o.o.o.";
    add(s);
  }
  {  // Venus: a hazy, dreamy waltz.
    TunePlan s;
    s.path = "音楽/VENUS (20120125_44.1_16_2).ogg";
    s.seed = 29, s.root = 66, s.mode = Mode::Minor, s.beats_per_bar = 3,
    s.bar_seconds = Bar(3, 150);
    s.bars = 16;
    s.chords = {0, 5, 2, 6, 3, 0, 4, 4};
    s.lead = ElectricPiano(0.24f), s.pad = SoftPad(0.07f), s.bass = Bass(0.24f),
    s.arp = Glass(0.07f);
    s.bass_style = BassStyle::Held, s.arp_style = ArpStyle::UpEighths, s.melody_density = 0.45f;
    s.kick = "x...........", s.hat = "....o...o...";
    s.echo_beats = 1.0f, s.echo_feedback = 0.4f, s.echo_mix = 0.3f;
    add(s);
  }
  {  // Mercury: quick and nimble.
    TunePlan s;
    s.path = "音楽/Mercury_16bit_111214_1628.ogg";
    s.seed = 30, s.root = 71, s.mode = Mode::Minor, s.bar_seconds = Bar(4, 152), s.bars = 16;
    s.chords = {0, 6, 5, 4, 0, 6, 3, 4};
    s.lead = Pluck(0.26f), s.pad = SoftPad(0.05f), s.bass = SynthBass(), s.arp = SquareLead(0.06f);
    // At density 0.85, weak beats rest only when r < 0.042, and long notes need r < 0.2525, so
    // most beats split into shorter notes.
    s.bass_style = BassStyle::Pulse, s.arp_style = ArpStyle::UpEighths, s.melody_density = 0.85f;
    s.kick = "x.....x...x.....", s.snare = "....x.......x...", s.hat = "xoxoxoxoxoxoxoxo";
    add(s);
  }
  {  // The sun: the last stand, heavy and bright.
    TunePlan s;
    s.path = "音楽/SUN_VEK (201020126_44.1_16_plus).ogg";
    s.seed = 31, s.root = 72, s.mode = Mode::Minor, s.bar_seconds = Bar(4, 136), s.bars = 16;
    s.chords = {0, 5, 6, 4, 0, 5, 3, 4};
    s.lead = BrassLead(0.2f), s.pad = StringPad(0.07f), s.bass = SynthBass(), s.arp = Pluck(0.08f);
    // The counter line doubles the melody an octave below at velocity 0.5.
    s.counter = BrassLead(0.1f), s.with_counter = true;
    s.bass_style = BassStyle::Pulse, s.arp_style = ArpStyle::UpDownSixteenths,
    s.melody_density = 0.6f;
    s.kick = "x..x..x.x..x..x.", s.snare = "....x.......x...", s.hat = "x.x.x.x.x.x.x.x.";
    add(s);
  }
  {  // Bonus stages: a cheerful chip tune; the two-bar lead-in is the loop's
     // own turnaround, so the loop start falls 2.928 s in.
    TunePlan s;
    s.path = "音楽/BONUS+INTRO_441.ogg";
    // Half of 2.928 s per bar makes the two intro bars end exactly at 2.928 s, the value
    // LoopStartSeconds returns.
    s.seed = 41, s.root = 67, s.mode = Mode::Major, s.bar_seconds = 2.928 / 2, s.bars = 16;
    // With no intro_chords, these two bars play the body's bars 14 and 15, whose chords are
    // degrees 3 and 4.
    s.intro_bars = 2;
    s.chords = {0, 5, 3, 4};
    s.lead = SquareLead(0.17f), s.pad = SoftPad(0.04f), s.bass = SynthBass(),
    s.arp = SquareLead(0.05f);
    s.bass_style = BassStyle::Pulse, s.arp_style = ArpStyle::UpEighths, s.melody_density = 0.75f;
    s.kick = "x...x...x...x...", s.snare = "....x.......x...", s.hat = "xoxoxoxoxoxoxoxo";
    add(s);
  }
  {  // The moon: a long first section (38.918 s), then a loop that goes up and down.
    TunePlan s;
    s.path = "音楽/BonusStage_mix16-44.1_120426.ogg";
    // 24 intro bars in 38.918 s give bars of 1.6216 s, about 148 beats per minute in four.
    s.seed = 42, s.root = 65, s.mode = Mode::Major, s.bar_seconds = 38.918 / 24, s.bars = 8;
    s.intro_bars = 24;
    // Intro bars 0..21 cycle these eight chords, while bars 22 and 23 play body bars 6 and 7 on
    // degrees 0 and 4.
    s.intro_chords = {0, 3, 4, 0, 5, 1, 4, 0};
    s.chords = {3, 4, 2, 5, 1, 4, 0, 4};
    s.lead = Bell(0.24f), s.pad = SoftPad(0.05f), s.bass = Bass(), s.arp = SquareLead(0.05f);
    s.bass_style = BassStyle::Walk, s.arp_style = ArpStyle::UpEighths, s.melody_density = 0.7f;
    s.kick = "x...x...x...x...", s.snare = "....x.......x...", s.hat = "o.o.o.o.o.o.o.o.";
    add(s);
  }
  {  // The sad ending: slow piano and strings, played once.
    TunePlan s;
    s.path = "音楽/BAD END (20120426_02_41.1-16).ogg";
    s.seed = 51, s.root = 69, s.mode = Mode::Minor, s.bar_seconds = Bar(4, 66), s.bars = 12;
    // Played once, the output is 12 bars plus two bars of a dying tonic chord, 14 × 3.636 s ≈ 50.9
    // s, with a cadence on the last bar.
    s.once = true;
    s.chords = {0, 5, 3, 4, 0, 5, 1, 4, 5, 3, 4, 4};
    s.lead = ElectricPiano(0.26f), s.pad = StringPad(0.07f), s.bass = Bass(0.24f);
    s.bass_style = BassStyle::Held, s.melody_density = 0.35f;
    // With no drum strings, DrumLevel returns 0 everywhere, so this tune has no drums.
    s.echo_beats = 1.0f, s.echo_feedback = 0.4f, s.echo_mix = 0.3f;
    add(s);
  }
  {  // The sun ending: a nostalgic elegy in three, music box and flute.
    TunePlan s;
    s.path = "音楽/郷愁哀歌_16_44.1_120426_short.ogg";
    // 84 beats per minute in three gives 2.143 s bars; with the two closing bars, the tune lasts
    // about 47.1 s.
    s.seed = 52, s.root = 62, s.mode = Mode::Minor, s.beats_per_bar = 3, s.bar_seconds = Bar(3, 84);
    s.bars = 20;
    s.once = true;
    // Twenty chords for twenty bars, so the progression plays through once without repeating.
    s.chords = {0, 3, 6, 2, 5, 3, 4, 4, 0, 3, 6, 2, 5, 1, 4, 4, 5, 3, 4, 4};
    s.lead = Flute(0.24f), s.pad = StringPad(0.07f), s.bass = Bass(0.22f), s.arp = MusicBox(0.09f);
    s.bass_style = BassStyle::Held, s.arp_style = ArpStyle::Broken, s.melody_density = 0.4f;
    s.echo_beats = 1.0f, s.echo_feedback = 0.4f, s.echo_mix = 0.3f;
    add(s);
  }
  return plans;
}

}  // namespace

void AddTuneTasks(TaskList& tasks) {
  std::vector<TunePlan> plans = TunePlans();
  for (size_t i = 0; i < plans.size(); ++i) {
    // Each plan is copied into its own lambda, so a task owns everything it reads and can run on
    // any thread in any order.
    TunePlan plan = plans[i];
    // Adding the index gives each tune a distinct serial to pass to WriteOgg.
    uint32_t serial = 0x56520000u + static_cast<uint32_t>(i);
    tasks.push_back({plan.path, [plan, serial] {
                       // Composing happens inside the task, so synthesis runs when the task runs,
                       // not while the list is built.
                       Buffer samples = ComposeTune(plan);
                       // The task returns WriteOgg's result, which the task list takes as false
                       // when the file could not be made.
                       return WriteOgg(plan.path, samples, 1, 0.3f, serial);
                     }});
  }
}

}  // namespace assetgen
