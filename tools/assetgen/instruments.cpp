/*
 * Returns each named timbre as an Instrument preset from fixed envelope, tone and modulation
 * settings plus the caller's gain. The presets that list harmonics pass through Built, which runs
 * BuildTable on the copy before returning it; the presets set by the fm_ fields return without
 * that step. Any field a preset leaves alone keeps the Instrument default.
 */
#include "instruments.h"

namespace assetgen {

namespace {

Instrument Built(Instrument in) {
  // Runs last, once every field the preset sets is in place.
  BuildTable(in);
  return in;
}

}  // namespace

Instrument Bell(float gain) {
  Instrument in;
  in.fm_ratio = 3.5f;
  in.fm_index = 2.2f;
  in.fm_index_decay = 3.0f;
  // Sustain 0 lets the note die away after the decay even while it is held.
  in.attack = 0.002f, in.decay = 1.2f, in.sustain = 0.0f, in.release = 0.5f;
  in.gain = gain;
  return in;
}

Instrument ElectricPiano(float gain) {
  Instrument in;
  in.fm_ratio = 1.0f;
  in.fm_index = 1.5f;
  in.fm_index_decay = 2.5f;
  in.attack = 0.003f, in.decay = 1.0f, in.sustain = 0.3f, in.release = 0.3f;
  in.gain = gain;
  return in;
}

Instrument Flute(float gain) {
  Instrument in;
  in.harmonics = {1, 0.3f, 0.1f, 0.04f};
  in.attack = 0.05f, in.decay = 0.2f, in.sustain = 0.8f, in.release = 0.15f;
  in.vibrato_depth = 0.12f;
  in.gain = gain;
  return Built(in);
}

Instrument SquareLead(float gain) {
  Instrument in;
  // Only odd places are nonzero, at about 1/n of the first (1, 1/3, 1/5, 1/7, 1/9), the series of
  // a square wave.
  in.harmonics = {1, 0, 0.33f, 0, 0.2f, 0, 0.14f, 0, 0.11f};
  in.attack = 0.004f, in.decay = 0.15f, in.sustain = 0.6f, in.release = 0.08f;
  in.brightness = 0.55f;
  in.vibrato_depth = 0.08f;
  in.gain = gain;
  return Built(in);
}

Instrument BrassLead(float gain) {
  Instrument in;
  in.harmonics = {1, 0.55f, 0.36f, 0.27f, 0.2f, 0.16f, 0.13f, 0.1f};
  in.attack = 0.04f, in.decay = 0.25f, in.sustain = 0.75f, in.release = 0.12f;
  in.brightness = 0.3f;
  in.detune_cents = 6;
  in.vibrato_depth = 0.1f;
  in.gain = gain;
  return Built(in);
}

Instrument Pluck(float gain) {
  Instrument in;
  // Sustain 0 and a short decay make each note fade on its own shortly after it starts.
  in.harmonics = {1, 0.6f, 0.4f, 0.25f, 0.18f, 0.1f};
  in.attack = 0.002f, in.decay = 0.3f, in.sustain = 0.0f, in.release = 0.12f;
  in.brightness = 0.5f;
  in.gain = gain;
  return Built(in);
}

Instrument Glass(float gain) {
  Instrument in;
  in.fm_ratio = 2.0f;
  in.fm_index = 1.1f;
  in.fm_index_decay = 1.2f;
  in.attack = 0.01f, in.decay = 1.5f, in.sustain = 0.2f, in.release = 0.6f;
  in.gain = gain;
  return in;
}

Instrument Organ(float gain) {
  Instrument in;
  // Only the 1st, 2nd, 4th and 8th places of the list are nonzero.
  in.harmonics = {1, 0.6f, 0, 0.35f, 0, 0, 0, 0.2f};
  in.attack = 0.02f, in.decay = 0.1f, in.sustain = 0.9f, in.release = 0.12f;
  in.vibrato_depth = 0.06f;
  in.vibrato_rate = 6.2f;
  in.gain = gain;
  return Built(in);
}

Instrument MusicBox(float gain) {
  Instrument in;
  in.fm_ratio = 5.0f;
  in.fm_index = 1.4f;
  in.fm_index_decay = 5.0f;
  in.attack = 0.001f, in.decay = 1.6f, in.sustain = 0.0f, in.release = 0.8f;
  in.gain = gain;
  return in;
}

Instrument SoftPad(float gain) {
  Instrument in;
  in.harmonics = {1, 0.45f, 0.3f, 0.2f, 0.12f, 0.08f};
  // The long attack and release make notes swell in and fade out slowly.
  in.attack = 0.45f, in.decay = 0.5f, in.sustain = 0.85f, in.release = 0.7f;
  in.detune_cents = 9;
  in.brightness = 0.12f;
  in.gain = gain;
  return Built(in);
}

Instrument StringPad(float gain) {
  Instrument in;
  // Amplitudes stay close to 1/n across all eight places.
  in.harmonics = {1, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f, 0.12f, 0.1f};
  in.attack = 0.3f, in.decay = 0.4f, in.sustain = 0.8f, in.release = 0.5f;
  in.detune_cents = 7;
  in.brightness = 0.2f;
  in.vibrato_depth = 0.05f;
  in.gain = gain;
  return Built(in);
}

Instrument Bass(float gain) {
  Instrument in;
  in.harmonics = {1, 0.5f, 0.25f, 0.12f, 0.06f};
  in.attack = 0.006f, in.decay = 0.3f, in.sustain = 0.55f, in.release = 0.08f;
  in.brightness = 0.3f;
  in.gain = gain;
  return Built(in);
}

Instrument SynthBass(float gain) {
  Instrument in;
  in.harmonics = {1, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f};
  in.attack = 0.004f, in.decay = 0.18f, in.sustain = 0.35f, in.release = 0.06f;
  in.brightness = 0.22f;
  in.gain = gain;
  return Built(in);
}

}  // namespace assetgen
