/*
 * Forwards tones and the bell to the surface active at each call.
 */
#include "services/speaker.h"

#include "services/surface.h"

namespace keldar {

void SoundTone(const double& hertz, const double& ticks) { ActiveSurface().Tone(hertz, ticks); }

void RingBell() { ActiveSurface().Bell(); }

}  // namespace keldar
