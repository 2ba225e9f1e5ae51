// Keyboard, mouse and timer services over the active surface. A key/mouse event is four
// integers: character code, scan code, left and right button presses since the last read.
// A caller that needs each pointer report, in order with the keys, reads them one at a
// time instead (PollInputEvent).
#pragma once

#include "services/core/ticks.h"

namespace keldar {

struct InputEvent;

void WaitTicks(const int& ticks);
void PollKeyOrMouse(const int& mouse, int& ch, int& scan, int& left, int& right);
void WaitKeyOrMouse(const int& mouse, int& ch, int& scan, int& left, int& right);
// Waits for one key; button presses meanwhile stay counted for the next event read.
void WaitKey(int& ch, int& scan);
// Waits as WaitKeyOrMouse does, but for at most the given number of tick boundaries; false
// (and four zeros) when none came in that time.
bool WaitKeyOrMouseFor(const int& mouse, const int& ticks, int& ch, int& scan, int& left,
                       int& right);
// Takes the oldest input not yet read: a key, with its character and scan code as
// PollKeyOrMouse gives them, or, with the mouse on, one pointer report with its kind, button
// and cell (kept on the screen). Waits as an empty PollKeyOrMouse does when nothing is
// pending; false when nothing came. Presses read here are not counted again; with the
// mouse off, pointer reports only count their presses for the next event read.
bool PollInputEvent(const int& mouse, InputEvent& event);

void MouseReset(int& buttons);
void MouseShow();
void MouseHide();
// The pointer's cell as the last report gave it.
void MousePos(int& row, int& column);
// Leaves the pointer where it is: a terminal's pointer cannot be moved, and the program's
// idea of it must stay where the user's pointer is.
void MouseMoveTo(const int& row, const int& column);
void MouseLimits(const int& top, const int& left, const int& bottom, const int& right);

// The keyboard's insert toggle, shared by every input field and kept for the whole run.
bool InsertState();
void SetInsertState(bool on);

}  // namespace keldar
