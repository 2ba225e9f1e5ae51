// Keyboard, mouse and timer services over the active surface. A key/mouse event is four
// integers: character code, scan code, left and right button presses since the last read.
#pragma once

#include "services/core/ticks.h"

namespace keldar {

void WaitTicks(const int& ticks);
void PollKeyOrMouse(const int& mouse, int& ch, int& scan, int& left, int& right);
void WaitKeyOrMouse(const int& mouse, int& ch, int& scan, int& left, int& right);
// Waits for one key; button presses meanwhile stay counted for the next event read.
void WaitKey(int& ch, int& scan);
// Waits as WaitKeyOrMouse does, but for at most the given number of tick boundaries; false
// (and four zeros) when none came in that time.
bool WaitKeyOrMouseFor(const int& mouse, const int& ticks, int& ch, int& scan, int& left,
                       int& right);

void MouseReset(int& buttons);
void MouseShow();
void MouseHide();
void MousePos(int& row, int& column);
void MouseMoveTo(const int& row, const int& column);
void MouseLimits(const int& top, const int& left, const int& bottom, const int& right);

// The keyboard's insert toggle, shared by every input field and kept for the whole run.
bool InsertState();
void SetInsertState(bool on);

}  // namespace keldar
