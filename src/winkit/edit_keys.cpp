// The field editor's key table and its key reader.
#include "winkit/edit_keys.h"

#include "services/input.h"
#include "services/pc_keys.h"
#include "winkit/edit_options.h"

namespace keldar {
namespace {

EditKey Extended(int scan) {
  switch (scan) {
    case scan::kLeft: return {EditCommand::Left, 0, scan};
    case scan::kRight: return {EditCommand::Right, 0, scan};
    case scan::kHome: return {EditCommand::Home, 0, scan};
    case scan::kEnd: return {EditCommand::End, 0, scan};
    case scan::kCtrlLeft: return {EditCommand::WordLeft, 0, scan};
    case scan::kCtrlRight: return {EditCommand::WordRight, 0, scan};
    case scan::kDel: return {EditCommand::Delete, 0, scan};
    case scan::kCtrlEnd: return {EditCommand::DeleteToEnd, 0, scan};
    case scan::kIns: return {EditCommand::ToggleInsert, 0, scan};
    default: return {EditCommand::OtherExtended, 0, scan};
  }
}

}  // namespace

EditKey DecodeEditKey(int ch, int scan, bool after_prefix) {
  if (ch == 0) return Extended(scan);
  if ((ch >= 32 && ch <= 126) || (ch >= 128 && ch <= 255)) return {EditCommand::Type, ch, scan};
  switch (ch) {
    case 8: case 127: return {EditCommand::Backspace, ch, scan};
    case 13: return {EditCommand::Enter, ch, scan};
    case 27: return {EditCommand::Escape, ch, scan};
    case 9: return {EditCommand::Tab, ch, scan};
    case 17: return {EditCommand::Prefix, ch, scan};
    case 19: return Extended(after_prefix ? scan::kHome : scan::kLeft);   // Ctrl-S
    case 4: return Extended(after_prefix ? scan::kEnd : scan::kRight);    // Ctrl-D
    case 25:                                                              // Ctrl-Y
      return after_prefix ? Extended(scan::kCtrlEnd) : EditKey{EditCommand::Refuse, ch, scan};
    case 1: return Extended(scan::kCtrlLeft);    // Ctrl-A
    case 6: return Extended(scan::kCtrlRight);   // Ctrl-F
    case 7: return Extended(scan::kDel);         // Ctrl-G
    case 22: return Extended(scan::kIns);        // Ctrl-V
    case 5: return Extended(scan::kUp);          // Ctrl-E
    case 24: return Extended(scan::kDown);       // Ctrl-X
    case 18: return Extended(scan::kPgUp);       // Ctrl-R
    case 3: return Extended(scan::kPgDn);        // Ctrl-C
    default: return {EditCommand::Refuse, ch, scan};
  }
}

void ReadEditKey(int& ch, int& scan) {
  WaitKey(ch, scan);
  if (CurrentEditOptions().upper_case && ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
}

}  // namespace keldar
