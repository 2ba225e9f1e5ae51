// The PC speaker's warning tones and the terminal bell, on the active surface. The
// terminal surface plays tones through tone_player.h, which chooses among its back ends:
// a square wave (square_wave.h) through ALSA (alsa_tone.h), the Linux console's tone
// (console_tone.h), or the terminal bell (bell_tone.h).
#pragma once

namespace keldar {

// A tone of the given frequency for a number of clock ticks (fractions allowed); returns
// when it has sounded, so tones never overlap.
void SoundTone(const double& hertz, const double& ticks);
void RingBell();

}  // namespace keldar
