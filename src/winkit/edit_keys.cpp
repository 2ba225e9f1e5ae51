// The line editor's key table and its key reader.
#include "winkit/edit_keys.h"

#include "services/core/input.h"
#include "services/core/pc_keys.h"
#include "winkit/edit_options.h"

namespace keldar {
namespace {

// The command of an extended key, standing for that key.
EditAction Extended(int scan) {
  // The key is rebuilt with character 0, so a control key that stands for an extended key leaves
  // here exactly as that key would. Handle can then build its exit code from the scan code alone.
  const InputEvent key = InputEvent::Key(0, scan);
  switch (scan) {
    case kScanLeft: return {EditCommand::Left, key};
    case kScanRight: return {EditCommand::Right, key};
    case kScanHome: return {EditCommand::Home, key};
    case kScanEnd: return {EditCommand::End, key};
    case kScanCtrlLeft: return {EditCommand::WordLeft, key};
    case kScanCtrlRight: return {EditCommand::WordRight, key};
    case kScanDel: return {EditCommand::Delete, key};
    case kScanCtrlEnd: return {EditCommand::DeleteToEnd, key};
    case kScanIns: return {EditCommand::ToggleInsert, key};
    default: return {EditCommand::OtherExtended, key};
  }
}

}  // namespace

EditAction DecodeEditKey(const InputEvent& key, bool after_prefix) {
  const int ch = key.ch;
  if (ch == 0) return Extended(key.scan);
  // 127 lies outside both ranges and goes on to the switch, as do the control codes below 32.
  if ((ch >= 32 && ch <= 126) || (ch >= 128 && ch <= 255)) return {EditCommand::Type, key};
  switch (ch) {
    case kCharBackspace:
    case kCharDelete: return {EditCommand::Backspace, key};
    case kCharEnter: return {EditCommand::Enter, key};
    case kCharEscape: return {EditCommand::Escape, key};
    case kCharTab: return {EditCommand::Tab, key};
    case kCharCtrlQ: return {EditCommand::Prefix, key};
    // The prefix changes the meaning of Ctrl-S, Ctrl-D and Ctrl-Y only; any other key decodes the
    // same with or without it.
    case kCharCtrlS: return Extended(after_prefix ? kScanHome : kScanLeft);
    case kCharCtrlD: return Extended(after_prefix ? kScanEnd : kScanRight);
    case kCharCtrlY:
      // Without the prefix Ctrl-Y is refused, so pressed alone it deletes nothing.
      return after_prefix ? Extended(kScanCtrlEnd) : EditAction{EditCommand::Refuse, key};
    case kCharCtrlA: return Extended(kScanCtrlLeft);
    case kCharCtrlF: return Extended(kScanCtrlRight);
    case kCharCtrlG: return Extended(kScanDel);
    case kCharCtrlV: return Extended(kScanIns);
    // Extended has no case for Up, Down, PgUp and PgDn, so these four become OtherExtended and the
    // options decide whether they end the edit.
    case kCharCtrlE: return Extended(kScanUp);
    case kCharCtrlX: return Extended(kScanDown);
    case kCharCtrlR: return Extended(kScanPgUp);
    case kCharCtrlC: return Extended(kScanPgDn);
    default: return {EditCommand::Refuse, key};
  }
}

InputEvent ReadEditKey(Input& input, const EditOptions& options) {
  InputEvent key = input.WaitKey();
  // Capitals are made before decoding, so the character filter already sees the capital: "a" (97)
  // becomes 65. Letters beyond ASCII stay as they are.
  if (options.upper_case && key.ch >= 'a' && key.ch <= 'z') key.ch -= 'a' - 'A';
  return key;
}

}  // namespace keldar
