// pb_1: the exploding window, the framed window that every screen of keldar is drawn with.
#pragma once

#include <string>

namespace keldar {

void DrawWindow(const int& top, const int& left, const int& bottom, const int& right,
                int& frame_style, const int& foreground, const int& background, int& explode,
                int& shadow, const int& title_colour, std::string& title, const int& page,
                const int& no_retrace);

// The window every dialogue of keldar uses: double frame, dark grey shadow to the lower
// left, drawn at once on page 0 without waiting. Takes its arguments as values, as the
// callers set them anew for each window and need none of DrawWindow's resets.
void DrawDialogWindow(int top, int left, int bottom, int right, int foreground,
                      int background, int title_colour, std::string title = "");

}  // namespace keldar
