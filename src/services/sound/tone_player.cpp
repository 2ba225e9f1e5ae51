/*
 * Picks the tone outputs: the console's tone, or the bell where that cannot open, becomes the
 * fallback that the ALSA player owns.
 */
#include "services/sound/tone_player.h"

#include <utility>

#include "services/sound/alsa_tone.h"
#include "services/sound/bell_tone.h"
#include "services/sound/console_tone.h"

namespace keldar {

std::unique_ptr<TonePlayer> TonePlayer::Open(int tty_fd) {
  std::unique_ptr<TonePlayer> fallback = OpenConsoleTone(tty_fd);
  if (fallback == nullptr) fallback = OpenBellTone(tty_fd);
  return OpenAlsaTone("default", std::move(fallback));
}

}  // namespace keldar
