// Text-mode window kit: the building blocks every screen of keldar is drawn with.
//
//   pb_1.h          DrawWindow, the exploding window with frame, title and shadow
//   center_text.h   CenterText, a text centred on the 80-column row
//   ask_choice.h    AskChoice, two buttons answered by key or mouse, and its answers
//   read_count.h    ReadCount, the count of names read shown while a long read goes on
//   edit_field.h    LineEditor, the line-input field editor: EditField (edit_field.cpp),
//                   EditTemplateField (edit_template.cpp) and the options' setters
//                   (edit_options.cpp); field_editor.h, edit_keys.h and edit_options.h are
//                   its parts
#pragma once

#include <string>

namespace keldar {

class Video;

// DrawWindow's thirteen arguments. The defaults are those of every dialogue window of
// keldar: a double frame and a dark grey shadow to the lower left, drawn at once on page
// 0 without waiting for the retrace.
struct WindowSpec {
  int top = 1;
  int left = 1;
  int bottom = 1;
  int right = 1;
  int frame_style = 2;
  int foreground = 15;
  int background = 0;
  int explode = 0;
  int shadow = -2;
  int title_colour = -1;
  std::string title{};
  int page = 0;
  int no_retrace = 1;
  bool operator==(const WindowSpec&) const = default;
};

// The framed window: interior rows top..bottom and columns left..right, the frame one cell
// outside, frame style 0-4 (blank, single, double and the two mixed lines). explode 0 draws
// it at once; any other value grows it out from its centre, a positive one waiting that
// many retrace counts per step. Shadow -1 or -2 darkens the cells to the lower left (black,
// dark grey), one below -2 to the lower right; a positive shadow shades the lower left in
// that attribute. Title colour -1 keeps the title in the frame's colours, below 32 it is a
// foreground on the window's background, else an attribute. The cursor is switched off.
// Returns the arguments as the window leaves them: an invalid style made 0; explode,
// shadow and the title reset to 0, 0 and "".

WindowSpec DrawWindow(Video& video, WindowSpec window);

}  // namespace keldar
