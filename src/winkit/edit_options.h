// The line editor's options, kept from one edit to the next and changed only by the
// SetEdit... setters.
#pragma once

namespace keldar {

struct EditOptions {
  unsigned char fill = '_';
  bool end_on_other_extended = false;
  bool beep_on_refused = false;
  bool beep_when_full = false;
  // A surface has no retrace to wait for; the option is kept for the callers' sake.
  bool no_retrace = false;
  int start_position = 0;  // 1-based; 0 also means the first position
  bool end_when_full = false;
  bool upper_case = false;
  bool tab_ends_edit = false;
};

}  // namespace keldar
