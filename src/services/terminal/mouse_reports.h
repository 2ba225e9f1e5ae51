// Mouse reports of xterm-style terminals (the SGR form and the older X10 and rxvt forms)
// turned into press, release, move and wheel events in 1-based text cells.
#pragma once

#include <optional>
#include <string_view>

#include "services/core/input_event.h"

namespace keldar {

// SGR report ESC [ < code ; col ; row followed by final M (press or motion) or m (release).
// params are the bytes after "<". Nothing for a report that gives no event (a malformed
// one, a sideways wheel, an extra button).
std::optional<InputEvent> SgrMouseReport(std::string_view params, unsigned char final);

// A report of the older forms, with the 32 that the protocol adds to the button code
// already taken off. Their releases name no button and give nothing.
std::optional<InputEvent> LegacyMouseReport(int code, int col, int row);

}  // namespace keldar
