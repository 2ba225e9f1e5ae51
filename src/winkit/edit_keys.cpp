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
    case kCharBackspace:
    case kCharDelete: return {EditCommand::Backspace, ch, scan};
    case kCharEnter: return {EditCommand::Enter, ch, scan};
    case kCharEscape: return {EditCommand::Escape, ch, scan};
    case kCharTab: return {EditCommand::Tab, ch, scan};
    case kCharCtrlQ: return {EditCommand::Prefix, ch, scan};
    case kCharCtrlS: return Extended(after_prefix ? kScanHome : kScanLeft);
    case kCharCtrlD: return Extended(after_prefix ? kScanEnd : kScanRight);
    case kCharCtrlY:
      return after_prefix ? Extended(kScanCtrlEnd) : EditKey{EditCommand::Refuse, ch, scan};
    case kCharCtrlA: return Extended(kScanCtrlLeft);
    case kCharCtrlF: return Extended(kScanCtrlRight);
    case kCharCtrlG: return Extended(kScanDel);
    case kCharCtrlV: return Extended(kScanIns);
    case kCharCtrlE: return Extended(kScanUp);
    case kCharCtrlX: return Extended(kScanDown);
    case kCharCtrlR: return Extended(kScanPgUp);
    case kCharCtrlC: return Extended(kScanPgDn);
    default: return {EditCommand::Refuse, ch, scan};
  }
}

void ReadEditKey(int& ch, int& scan) {
  WaitKey(ch, scan);
  if (CurrentEditOptions().upper_case && ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
}

}  // namespace keldar
