// The field editor's key table and its key reader.
#include "winkit/edit_keys.h"

#include "services/core/input.h"
#include "services/core/pc_keys.h"
#include "winkit/edit_options.h"

namespace keldar {
namespace {

EditKey Extended(int scan) {
  switch (scan) {
    case kScanLeft: return {EditCommand::Left, 0, scan};
    case kScanRight: return {EditCommand::Right, 0, scan};
    case kScanHome: return {EditCommand::Home, 0, scan};
    case kScanEnd: return {EditCommand::End, 0, scan};
    case kScanCtrlLeft: return {EditCommand::WordLeft, 0, scan};
    case kScanCtrlRight: return {EditCommand::WordRight, 0, scan};
    case kScanDel: return {EditCommand::Delete, 0, scan};
    case kScanCtrlEnd: return {EditCommand::DeleteToEnd, 0, scan};
    case kScanIns: return {EditCommand::ToggleInsert, 0, scan};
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
    case 19: return Extended(after_prefix ? kScanHome : kScanLeft);   // Ctrl-S
    case 4: return Extended(after_prefix ? kScanEnd : kScanRight);    // Ctrl-D
    case 25:                                                              // Ctrl-Y
      return after_prefix ? Extended(kScanCtrlEnd) : EditKey{EditCommand::Refuse, ch, scan};
    case 1: return Extended(kScanCtrlLeft);    // Ctrl-A
    case 6: return Extended(kScanCtrlRight);   // Ctrl-F
    case 7: return Extended(kScanDel);         // Ctrl-G
    case 22: return Extended(kScanIns);        // Ctrl-V
    case 5: return Extended(kScanUp);          // Ctrl-E
    case 24: return Extended(kScanDown);       // Ctrl-X
    case 18: return Extended(kScanPgUp);       // Ctrl-R
    case 3: return Extended(kScanPgDn);        // Ctrl-C
    default: return {EditCommand::Refuse, ch, scan};
  }
}

void ReadEditKey(int& ch, int& scan) {
  WaitKey(ch, scan);
  if (CurrentEditOptions().upper_case && ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
}

}  // namespace keldar
