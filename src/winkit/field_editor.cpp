// The field editor's loop: the key table's actions on the cells, the position and the
// used length, and the endings.
#include "winkit/field_editor.h"

#include <algorithm>
#include <optional>

#include "services/core/input.h"
#include "services/core/pc_keys.h"
#include "services/core/video.h"
#include "services/platform.h"
#include "services/sound/speaker.h"
#include "winkit/edit_keys.h"
#include "winkit/edit_options.h"

namespace keldar {
namespace {

// Written into cells that a deletion frees, and also what separates words for the word moves.
constexpr unsigned char kBlank = 32;

// Runs one edit. Between keys 0 <= pos_ <= used_ <= width_ holds, and every action must keep it,
// because Char is called with indexes derived from these values without further checks.
class EditLoop {
 public:
  // Out-of-range arguments are clamped: with a width of 8, a used length of 12 and a start of 9
  // both become 8. Only the low eight bits of the allowed classes count.
  EditLoop(Platform& platform, const EditOptions& options, EditableField& field, int used,
           int start, int allowed, bool must_fill)
      : platform_(platform),
        field_(field),
        opt_(options),
        width_(field.Width()),
        used_(std::clamp(used, 0, width_)),
        pos_(std::clamp(start, 0, used_)),
        allowed_(allowed & 0xFF),
        must_fill_(must_fill) {}

  EditOutcome Run() {
    field_.Draw(used_);
    field_.PlaceCursorAt(pos_);
    platform_.video.ShowCursor(1);
    // The insert state lives in the platform's input, not in this loop, so the cursor shape has to
    // be matched to it at the start of each edit.
    ShowInsertState();
    bool prefix = false;
    for (;;) {
      const EditAction action = DecodeEditKey(ReadEditKey(platform_.input, opt_), prefix);
      if (action.command == EditCommand::Prefix) {
        prefix = true;
        // The mark lasts until the next key that is not itself a prefix; nothing has changed on
        // the screen, so no redraw is needed.
        continue;
      }
      prefix = false;
      const std::optional<int> exit = Handle(action);
      if (exit) return {used_, *exit};
      field_.Draw(used_);
      field_.PlaceCursorAt(pos_);
    }
  }

 private:
  void ShowInsertState() {
    platform_.video.SetCursorShape(platform_.input.InsertState() ? CursorShape::Block
                                                                 : CursorShape::Underline);
  }

  void Refuse() {
    if (opt_.beep_on_refused) platform_.speaker.RingBell();
  }

  // An ending key: accepted unless the field must be full and is not.
  std::optional<int> AskToEnd(int code) {
    // This holds for Escape too: a field that must be full cannot be left by it while cells are
    // unused.
    if (must_fill_ && used_ < width_) {
      Refuse();
      return std::nullopt;
    }
    return code;
  }

  std::optional<int> Handle(const EditAction& action) {
    switch (action.command) {
      case EditCommand::Type:
        Type(static_cast<unsigned char>(action.key.ch));
        // Bypasses AskToEnd, since a full field already meets the must-fill rule. The test looks
        // at the used length alone, not at whether this character was stored.
        if (opt_.end_when_full && used_ == width_) return 0;
        break;
      case EditCommand::Backspace:
        if (pos_ == 0) {
          Refuse();
        } else {
          // Backspace is a step left followed by Delete: from position 3 it removes the character
          // at position 2.
          --pos_;
          Delete();
        }
        break;
      case EditCommand::Enter: return AskToEnd(kCharEnter);
      case EditCommand::Escape: return AskToEnd(kCharEscape);
      case EditCommand::Tab:
        if (opt_.tab_ends_edit) return AskToEnd(kCharTab);
        Refuse();
        break;
      case EditCommand::Left: pos_ = std::max(pos_ - 1, 0); break;
      // The position never passes the used length, so typing cannot leave a gap of unused cells.
      case EditCommand::Right: pos_ = std::min(pos_ + 1, used_); break;
      case EditCommand::Home: pos_ = 0; break;
      case EditCommand::End: pos_ = used_; break;
      case EditCommand::WordLeft: WordLeft(); break;
      case EditCommand::WordRight: WordRight(); break;
      case EditCommand::Delete: Delete(); break;
      case EditCommand::DeleteToEnd:
        // The cells are blanked while used_ still marks the old end; otherwise the removed
        // characters would remain in the returned text.
        for (int k = pos_; k < used_; ++k) field_.Char(k) = kBlank;
        used_ = pos_;
        break;
      case EditCommand::ToggleInsert:
        // No keyboard BIOS flips the state as Ins goes down, so the editor flips it for Ins
        // as for Ctrl-V.
        platform_.input.SetInsertState(!platform_.input.InsertState());
        ShowInsertState();
        break;
      case EditCommand::OtherExtended:
        // The negated scan code keeps extended keys apart from the character codes: scan code 72
        // ends the edit with -72.
        if (opt_.end_on_other_extended) return AskToEnd(-action.key.scan);
        if (action.key.scan == kScanTab && opt_.tab_ends_edit) return AskToEnd(-kScanTab);
        Refuse();
        break;
      case EditCommand::Prefix:
      // Run consumes a prefix before calling Handle, so in practice only Refuse arrives here.
      case EditCommand::Refuse: Refuse(); break;
    }
    return std::nullopt;
  }

  void Type(unsigned char ch) {
    // Behind the last cell nothing can be stored; this has its own bell option, separate from the
    // one for refused keys.
    if (pos_ >= width_) {
      if (opt_.beep_when_full) platform_.speaker.RingBell();
      return;
    }
    // An empty mask accepts no character and, unlike a character of the wrong class, gives no
    // bell.
    if (allowed_ == 0) return;
    if ((CharClassBit(ch) & allowed_) == 0) {
      Refuse();
      return;
    }
    if (platform_.input.InsertState()) {
      // Shifting a full field would write to Char(width_), one cell past the end.
      if (used_ == width_) return;
      // Moves from the right so that no character is overwritten before it is copied: inserting C
      // at position 2 of "ABD" first copies D to cell 3.
      for (int k = used_; k > pos_; --k) field_.Char(k) = field_.Char(k - 1);
      ++used_;
    } else if (pos_ >= used_) {
      // Overwriting lengthens the text only at its end; elsewhere it replaces a used cell.
      ++used_;
    }
    field_.Char(pos_) = ch;
    ++pos_;
    // Shown before an end when full can end the edit.
    field_.Draw(used_);
    field_.PlaceCursorAt(pos_);
  }

  // Closes the gap from the left and blanks the freed last cell: deleting at position 1 of "ABCD"
  // leaves "ACD" and a blank, with 3 used. At the end of the text it does nothing.
  void Delete() {
    if (pos_ >= used_) return;
    for (int k = pos_; k < used_ - 1; ++k) field_.Char(k) = field_.Char(k + 1);
    field_.Char(used_ - 1) = kBlank;
    --used_;
  }

  // Needs k >= 1, because it reads the cell before; both searches start high enough for that.
  bool WordStartsAt(int k) { return field_.Char(k) != kBlank && field_.Char(k - 1) == kBlank; }

  // A word starting at position 1 is passed over: the search stops at position 2.
  void WordLeft() {
    if (pos_ == 0) return;
    int target = 0;
    // In "AB CD" from position 5 this stops at 3, where C follows a blank; from 3 it finds no
    // start and the position becomes 0.
    for (int k = pos_ - 1; k >= 2; --k) {
      if (WordStartsAt(k)) {
        target = k;
        break;
      }
    }
    pos_ = target;
  }

  void WordRight() {
    if (pos_ >= used_) return;
    // With no further word the cursor goes behind the last used character.
    int target = used_;
    for (int k = pos_ + 1; k < used_; ++k) {
      if (WordStartsAt(k)) {
        target = k;
        break;
      }
    }
    pos_ = target;
  }

  Platform& platform_;
  EditableField& field_;
  const EditOptions& opt_;
  // The order of these three matters: members are initialized as declared, and used_ is clamped by
  // width_, then pos_ by used_.
  const int width_;
  int used_;
  int pos_;
  const int allowed_;
  const bool must_fill_;
};

}  // namespace

EditOutcome RunFieldEdit(Platform& platform, const EditOptions& options, EditableField& field,
                         int used, int start, int allowed_classes, bool must_fill) {
  // Taken before Run, which changes both shape and visibility. Only these two are restored; the
  // cursor stays where the edit left it.
  const CursorState before = platform.video.Cursor();
  const EditOutcome outcome =
      EditLoop(platform, options, field, used, start, allowed_classes, must_fill).Run();
  platform.video.SetCursorShape(before.shape);
  platform.video.ShowCursor(before.visible ? 1 : 0);
  return outcome;
}

// The classes are separate bits, so a mask can add them up: with 3 allowed, "7" gives 2 and
// passes, while "-" gives 4 and is refused. Codes below 32 and 127 give 0, which no mask accepts.
int CharClassBit(int ch) {
  if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return 1;
  if (ch >= '0' && ch <= '9') return 2;
  if (ch == 32) return 32;
  if (ch >= 33 && ch <= 126) return 4;
  if (ch >= 128 && ch <= 255) return 16;
  return 0;
}

void PlaceFieldCursor(Video& video, int row, int col) {
  // The limit is kColumns itself, so behind a field that reaches the right edge the cursor may
  // stand one column past the last cell.
  video.PlaceCursor(row, std::min(col, CellGrid::kColumns));
}

}  // namespace keldar
