// The field editor's key table: what a key read from the keyboard asks the editor to do.
#pragma once

namespace keldar {

enum class EditCommand {
  Type,  // a printable character
  Backspace,
  Enter,
  Escape,
  Tab,
  Left,
  Right,
  Home,
  End,
  WordLeft,
  WordRight,
  Delete,
  DeleteToEnd,
  ToggleInsert,
  OtherExtended,  // an extended key the editor does not handle; scan holds its code
  Prefix,         // Ctrl-Q: the next key is read as its second half
  Refuse,
};

struct EditKey {
  EditCommand command = EditCommand::Refuse;
  int ch = 0;
  int scan = 0;
};

// Ctrl-Q marks a prefix; with the mark set, Ctrl-S, Ctrl-D and Ctrl-Y mean Home, End and
// Ctrl-End. A key with character code 0 goes by its scan code.
EditKey DecodeEditKey(int ch, int scan, bool after_prefix);

// Reads one key, waiting for it; with the upper-case option "a" to "z" come as capitals.
void ReadEditKey(int& ch, int& scan);

}  // namespace keldar
