// CenterText: a text centred on the 80-column row, as every window of keldar centres its
// texts.
#pragma once

#include <string_view>

namespace keldar {

class Video;

// Writes the text from column (80 - length) / 2, rounded down, on page 0. The width 80 is
// fixed, whatever the screen's rows; an empty text writes nothing.
void CenterText(Video& video, int row, std::string_view text, int attribute);

}  // namespace keldar
