#include "services/sound/speaker.h"

#include "services/core/surface.h"

namespace keldar {

void SoundTone(const double& hertz, const double& ticks) { ActiveSurface().Tone(hertz, ticks); }

void RingBell() { ActiveSurface().Bell(); }

}  // namespace keldar
