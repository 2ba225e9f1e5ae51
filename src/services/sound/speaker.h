// The PC speaker's warning tones and the terminal bell, on a surface. The terminal surface
// plays tones through tone_player.h, which chooses among its back ends: a square wave
// (square_wave.h) through ALSA (alsa_tone.h, over libasound loaded when it opens:
// alsa_library.h), the Linux console's tone (console_tone.h), or the terminal bell
// (bell_tone.h).
#pragma once

namespace keldar {

class Surface;

// A warning tone: frequency in hertz, duration in clock ticks (fractions allowed).
struct Tone {
  double hertz = 0;
  double ticks = 0;
  bool operator==(const Tone&) const = default;
};

class Speaker {
 public:
  explicit Speaker(Surface& surface) : surface_(surface) {}

  // Returns when the tone has sounded, so tones never overlap.
  void SoundTone(double hertz, double ticks);
  void SoundTone(Tone tone) { SoundTone(tone.hertz, tone.ticks); }
  // The line editor's bell: the terminal bell, not a tone.
  void RingBell();

 private:
  Surface& surface_;
};

}  // namespace keldar
