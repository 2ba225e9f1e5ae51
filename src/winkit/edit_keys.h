// The line editor's key table: what a key read from the keyboard asks the editor to do.
#pragma once

#include "services/core/input_event.h"

namespace keldar {

class Input;
struct EditOptions;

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
  OtherExtended,  // an extended key the editor does not handle; its scan code tells which
  Prefix,         // Ctrl-Q: the next key is read as its second half
  Refuse,
};

// A command and the key it stands for: the key read, or for a WordStar control key the
// extended key it means (Ctrl-S is Left: character 0, scan code 75).
struct EditAction {
  EditCommand command = EditCommand::Refuse;
  InputEvent key;
  bool operator==(const EditAction&) const = default;
};

// Ctrl-Q marks a prefix; with the mark set, Ctrl-S, Ctrl-D and Ctrl-Y mean Home, End and
// Ctrl-End. A key with character code 0 goes by its scan code.
EditAction DecodeEditKey(const InputEvent& key, bool after_prefix);

// Waits for one key; with the upper-case option "a" to "z" come as capitals.
InputEvent ReadEditKey(Input& input, const EditOptions& options);

}  // namespace keldar
