/*
 * Passes tones and the bell straight to the surface it holds.
 */
#include "services/sound/speaker.h"

#include "services/core/surface.h"

namespace keldar {

void Speaker::SoundTone(double hertz, double ticks) { surface_.Tone(hertz, ticks); }

void Speaker::RingBell() { surface_.Bell(); }

}  // namespace keldar
