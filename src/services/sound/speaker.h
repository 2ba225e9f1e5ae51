// The PC speaker's warning tones and the terminal bell, on the active surface.
#pragma once

namespace keldar {

// A tone of the given frequency for a number of clock ticks (fractions allowed); returns
// when it has sounded, so tones never overlap.
void SoundTone(const double& hertz, const double& ticks);
void RingBell();

}  // namespace keldar
