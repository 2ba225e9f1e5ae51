// Keyboard, mouse and timer services over a surface. The PC's key/mouse event is a key
// (character code and scan code) and the left and right button presses since the last
// read. A caller that needs each pointer report, in order with the keys, reads them one at
// a time instead (PollInputEvent). The input that the surface delivered and the program
// has not read yet, the presses counted and the pointer all live here.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <optional>

#include "services/core/input_event.h"
#include "services/core/ticks.h"

namespace keldar {

class Surface;

// The PC's key/mouse event. key is a Key event, Key(0, 0) when no key came.
struct KeyMouseEvent {
  InputEvent key = InputEvent::Key(0, 0);
  int left = 0;
  int right = 0;
  // Something happened: a key or a press.
  bool Any() const { return key.ch != 0 || key.scan != 0 || left != 0 || right != 0; }
  bool operator==(const KeyMouseEvent&) const = default;
};

struct TextCell {
  int row = 1;
  int column = 1;
  bool operator==(const TextCell&) const = default;
};

// Presses of the two buttons the PC's mouse services count.
struct ButtonPresses {
  int left = 0;
  int right = 0;
  bool operator==(const ButtonPresses&) const = default;
};

class Input {
 public:
  explicit Input(Surface& surface) : surface_(surface) {}

  void WaitTicks(int ticks);
  // Reads one event; with nothing pending it waits up to the next tick for input first,
  // so that a caller polling in a loop sleeps instead of spinning.
  KeyMouseEvent PollKeyOrMouse(int mouse);
  KeyMouseEvent WaitKeyOrMouse(int mouse);
  // Waits for one key; button presses meanwhile stay counted for the next event read.
  InputEvent WaitKey();
  // Waits as WaitKeyOrMouse does, but for at most the given number of tick boundaries;
  // nothing when none came in that time.
  std::optional<KeyMouseEvent> WaitKeyOrMouseFor(int mouse, int ticks);
  // Takes the oldest input not yet read: a key, with its character and scan code as
  // PollKeyOrMouse gives them, or, with the mouse on, one pointer report with its kind,
  // button and cell (kept on the screen). Waits as an empty PollKeyOrMouse does when
  // nothing is pending; nothing when nothing came. Presses read here are not counted
  // again; with the mouse off, pointer reports only count their presses for the next
  // event read.
  std::optional<InputEvent> PollInputEvent(int mouse);
  // The same input, waited for as long as it takes to come: for a caller that does nothing
  // but wait between its reads, so that it is woken by input alone.
  InputEvent WaitInputEvent(int mouse);

  // The number of buttons, 0 without a mouse; the pointer is hidden.
  int MouseReset();
  void MouseShow();
  void MouseHide();
  // The pointer's cell as the last report gave it, within the limits.
  TextCell MousePos() const;
  // Leaves the pointer where it is: a terminal's pointer cannot be moved, and the
  // program's idea of it must stay where the user's pointer is.
  void MouseMoveTo(int row, int column);
  void MouseLimits(int top, int left, int bottom, int right);

  // The pointer's cell as the last report gave it, whatever the limits, and whether the
  // program shows it.
  TextCell PointerCell() const { return pointer_; }
  bool PointerVisible() const { return pointer_visible_; }

  // The keyboard's insert toggle, shared by every input field and kept for the whole run.
  bool InsertState() const { return insert_on_; }
  void SetInsertState(bool on) { insert_on_ = on; }

 private:
  struct Limits {
    int top = 1, left = 1, bottom = 1000, right = 1000;
  };
  static constexpr std::uint64_t kNoEmptyPoll = std::numeric_limits<std::uint64_t>::max();

  // Waits as the surface does and takes in every event it delivers.
  void Await(Nanos deadline);
  void Deliver(const InputEvent& event);
  void CountReports();
  bool KeyPending();
  bool InputPending(bool mouse_on);
  InputEvent TakeKey();
  KeyMouseEvent TakeEvent(bool mouse_on);
  void AwaitPollInput();
  // The oldest pending input as PollInputEvent gives it; nothing when none is pending.
  std::optional<InputEvent> TakeInputEvent();
  // Every poll notes whether it found an event.
  void NotePoll(bool found);

  Surface& surface_;
  // Keys and pointer reports delivered and not yet read, oldest first.
  std::deque<InputEvent> pending_;
  // Set when a pointer report was delivered since the pending input was last looked
  // through: only then can it hold reports among its keys.
  bool report_delivered_ = false;
  // Button presses taken out of the pending input and not yet reported.
  ButtonPresses presses_;
  TextCell pointer_;
  bool pointer_visible_ = false;
  // The surface's activity at the end of the last poll when that found nothing. While it
  // stays the same the program has neither drawn nor slept nor sounded since: a loop that
  // only polls again and again, so the next poll may wait for input without a deadline.
  std::uint64_t empty_poll_at_ = kNoEmptyPoll;
  bool insert_on_ = false;
  Limits limits_;
};

}  // namespace keldar
