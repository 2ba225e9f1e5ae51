// pb_1: the exploding window, the framed window that every screen of keldar is drawn with.
#pragma once

#include <string>

namespace keldar {

void DrawWindow(const int& top, const int& left, const int& bottom, const int& right,
                int& frame_style, const int& foreground, const int& background, int& explode,
                int& shadow, const int& title_colour, std::string& title, const int& page,
                const int& no_retrace);

}  // namespace keldar
