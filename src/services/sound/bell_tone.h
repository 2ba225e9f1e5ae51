// The last resort for a warning tone: the terminal bell, rung once, for the tone's time.
#pragma once

#include <memory>

#include "services/sound/tone_player.h"

namespace keldar {

// Rings by writing BEL to tty_fd, then waits out the tone so timing matches a real tone.
std::unique_ptr<TonePlayer> OpenBellTone(int tty_fd);

}  // namespace keldar
