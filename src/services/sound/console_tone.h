// Warning tones from the Linux virtual console's own tone generator.
#pragma once

#include <memory>

#include "services/sound/tone_player.h"

namespace keldar {

// Null when tty_fd is not a virtual console this process may sound (a pipe, a terminal
// emulator's pseudo-terminal, a console owned by another session).
std::unique_ptr<TonePlayer> OpenConsoleTone(int tty_fd);

}  // namespace keldar
