// Plays warning tones on the best sound output the machine has: a square wave through
// ALSA, else the Linux console's tone generator, else the terminal bell.
#pragma once

#include <memory>

namespace keldar {

class TonePlayer {
 public:
  virtual ~TonePlayer() = default;
  // Plays one tone and returns when it has sounded. ticks may be fractional.
  virtual void Play(double hertz, double ticks) = 0;

  // Chooses the output. tty_fd is the terminal (for the console tone and the bell).
  // Opening never delays the caller noticeably: a sound device is opened in the
  // background and waited for only by the first Play().
  static std::unique_ptr<TonePlayer> Open(int tty_fd);
};

}  // namespace keldar
