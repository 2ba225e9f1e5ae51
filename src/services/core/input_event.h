// One input event: a key with the PC's character and scan code, or a report of the pointer
// with the kind of report kept apart (a motion, a button pressed or released, a notch of
// the wheel). It is the one form a key has from the terminal's decoder to the tables that
// give it a meaning.
#pragma once

namespace keldar {

struct InputEvent {
  enum class Kind { Key, MousePress, MouseRelease, MouseMove, MouseWheel };
  // Buttons of the mouse; a wheel notch is button 4 (up, away from the user) or 5 (down).
  static constexpr int kLeft = 1, kMiddle = 2, kRight = 3, kWheelUp = 4, kWheelDown = 5;

  Kind kind = Kind::Key;
  int ch = 0;      // Key: character code (code page 437), 0 for keys without one
  int scan = 0;    // Key: PC scan code
  int button = 0;  // Mouse: one of the buttons above
  int row = 0;     // Mouse: text cell, from 1
  int col = 0;

  static InputEvent Key(int ch, int scan) { return {Kind::Key, ch, scan, 0, 0, 0}; }
  static InputEvent Press(int button, int row, int col) {
    return {Kind::MousePress, 0, 0, button, row, col};
  }
  static InputEvent Release(int button, int row, int col) {
    return {Kind::MouseRelease, 0, 0, button, row, col};
  }
  static InputEvent Move(int row, int col) { return {Kind::MouseMove, 0, 0, 0, row, col}; }
  static InputEvent Wheel(int button, int row, int col) {
    return {Kind::MouseWheel, 0, 0, button, row, col};
  }
  bool IsKey() const { return kind == Kind::Key; }
  bool operator==(const InputEvent&) const = default;
};

}  // namespace keldar
