/*
 * Replays a program's whole output through a fresh libvterm state and notes the pen at each glyph,
 * overwriting the note before. What is left at the end belongs to the last character drawn,
 * whatever colour changes were sent after it.
 */
#include "last_pen.h"

#include <vterm.h>

namespace keldar::bench {

namespace {

// The default flags are tested first, since a default colour carries a colour type as well. RGB
// colours all become -2, so two different ones compare equal.
int ColourIndex(const VTermColor& c) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return -2;
}

struct Replay {
  VTermState* state = nullptr;
  Colours last;
};

int PutGlyph(VTermGlyphInfo*, VTermPos, void* user) {
  Replay& replay = *static_cast<Replay*>(user);
  VTermValue fg{}, bg{}, blink{};
  vterm_state_get_penattr(replay.state, VTERM_ATTR_FOREGROUND, &fg);
  vterm_state_get_penattr(replay.state, VTERM_ATTR_BACKGROUND, &bg);
  vterm_state_get_penattr(replay.state, VTERM_ATTR_BLINK, &blink);
  replay.last = {ColourIndex(fg.color), ColourIndex(bg.color), blink.boolean != 0};
  return 1;
}

// Answers to the program's queries are not wanted here.
void DropOutput(const char*, size_t, void*) {}

}  // namespace

Colours LastPen(const std::string& output, int rows, int cols) {
  VTerm* vt = vterm_new(rows, cols);
  vterm_set_utf8(vt, 1);
  vterm_output_set_callback(vt, DropOutput, nullptr);
  Replay replay;
  replay.state = vterm_obtain_state(vt);
  VTermStateCallbacks callbacks{};
  callbacks.putglyph = PutGlyph;
  vterm_state_set_callbacks(replay.state, &callbacks, &replay);
  // libvterm needs a reset before its first input.
  vterm_state_reset(replay.state, 1);
  vterm_input_write(vt, output.data(), output.size());
  // Frees the state too; the result is a plain copy and outlives it.
  vterm_free(vt);
  return replay.last;
}

}  // namespace keldar::bench
