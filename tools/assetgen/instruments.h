// The timbres the tunes are played with.
#pragma once

#include "synth.h"

namespace assetgen {

// Each preset takes its output level as gain, which goes straight into the Instrument's gain
// field.
Instrument Bell(float gain = 0.22f);
Instrument ElectricPiano(float gain = 0.22f);
Instrument Flute(float gain = 0.24f);
Instrument SquareLead(float gain = 0.16f);
Instrument BrassLead(float gain = 0.18f);
Instrument Pluck(float gain = 0.2f);
Instrument Glass(float gain = 0.2f);
Instrument Organ(float gain = 0.16f);
Instrument MusicBox(float gain = 0.2f);
// The two pads default to 0.07, under half of any other default.
Instrument SoftPad(float gain = 0.07f);
Instrument StringPad(float gain = 0.07f);
Instrument Bass(float gain = 0.32f);
Instrument SynthBass(float gain = 0.26f);

}  // namespace assetgen
