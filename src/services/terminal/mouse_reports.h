// Mouse reports of xterm-style terminals (the SGR form and the older X10 and rxvt forms)
// turned into press, release, move and wheel events in 1-based text cells.
#pragma once

#include <string_view>
#include <vector>

#include "services/core/surface.h"

namespace keldar {

// SGR report ESC [ < code ; col ; row followed by final M (press or motion) or m (release).
// params are the bytes after "<".
void SgrMouseReport(std::string_view params, unsigned char final, std::vector<InputEvent>& out);

// A report of the older forms, with the 32 that the protocol adds to the button code
// already taken off. Their releases name no button and are dropped.
void LegacyMouseReport(int code, int col, int row, std::vector<InputEvent>& out);

}  // namespace keldar
