// PickSceneryFile: the picker itself, its state, its moves through the list and its loop
// of commands.
#include "scenery/picker.h"

#include <algorithm>
#include <optional>

#include "scenery/picker_input.h"
#include "scenery/picker_names.h"
#include "scenery/picker_view.h"
#include "services/core/input.h"
#include "services/sound/speaker.h"
#include "winkit/pb_1.h"

namespace keldar {

namespace {

constexpr int kListWidth = 14;  // a blank, a 12-character name, a blank

class SceneryPicker {
 public:
  SceneryPicker(const std::string& prefix, const int& mouse, const PickerListLook& look)
      : prefix_(prefix), mouse_(mouse), look_(look) {}

  // Reads the names; the list starts at the first name, highlighted.
  void Collect(const std::string& pattern, const int& directory_filter) {
    names_.Collect(pattern, directory_filter);
    first_ = 1;
    highlight_ = names_.Count() > 0 ? 1 : 0;
  }

  bool Empty() const { return names_.Count() == 0; }

  // Draws the list rows, then the details of the highlighted name.
  void Draw() {
    DrawPickerList(look_, names_, first_, highlight_);
    DrawDetails();
  }

  // Runs commands until one ends the picker: the chosen name, or "" when the user gave up.
  std::string Run() {
    PickerInput input(mouse_, look_.top, look_.top + look_.rows - 1);
    for (;;) {
      const PickerAction action = input.Next();
      const PickerCommand command = action.command;
      if (command == PickerCommand::Cancel) return "";
      if (command == PickerCommand::Choose) {
        const std::string name = names_.Name(first_ + highlight_ - 1);
        if (TakeChoice(name)) return name;
        RingBell();
        continue;
      }
      if (command == PickerCommand::PointAt) {
        PointAt(action.row);
      } else if (Move(command)) {
        Draw();
      }
    }
  }

  // The sizes of the scenery whose details were drawn last, if any were.
  const std::optional<SceneryFileSizes>& ShownSizes() const { return shown_sizes_; }

 private:
  // T for the last page: N - R + 1, but never before the first name.
  long LastPageFirst() const { return std::max(1L, names_.Count() - look_.rows + 1); }

  // Applies a moving command; true when the list must be drawn again (Up and Down only
  // when they changed something, the page and end moves always).
  bool Move(const PickerCommand& command) {
    const long rows = look_.rows;
    const long count = names_.Count();
    switch (command) {
      case PickerCommand::Up:
        if (highlight_ > 1) {
          --highlight_;
        } else if (first_ > 1) {
          --first_;
        } else {
          return false;
        }
        return true;
      case PickerCommand::Down:
        if (highlight_ < look_.rows && first_ + highlight_ - 1 < count) {
          ++highlight_;
        } else if (first_ + rows - 1 < count) {
          ++first_;
        } else {
          return false;
        }
        return true;
      case PickerCommand::PageUp: first_ = first_ > rows ? first_ - rows : 1; return true;
      case PickerCommand::PageDown:
        first_ = first_ + 2 * rows - 1 < count ? first_ + rows : LastPageFirst();
        if (first_ + highlight_ - 1 >= count) highlight_ = static_cast<int>(count - first_ + 1);
        return true;
      case PickerCommand::Home:
        first_ = 1;
        highlight_ = 1;
        return true;
      case PickerCommand::End:
        first_ = LastPageFirst();
        highlight_ = 1;
        return true;
      case PickerCommand::Cancel:
      case PickerCommand::Choose:
      case PickerCommand::PointAt: return false;
    }
    return false;
  }

  // Takes the highlight to the name on a screen row of the list, or to the last name from
  // a row below it, in single Up or Down steps, each drawn as a key's step is drawn.
  void PointAt(const int& screen_row) {
    const long shown = std::min<long>(look_.rows, names_.Count() - first_ + 1);
    const long target = std::clamp<long>(screen_row - look_.top + 1, 1, shown);
    while (highlight_ != target) {
      Move(highlight_ < target ? PickerCommand::Down : PickerCommand::Up);
      Draw();
    }
  }

  // The chosen scenery's files are read again: what they hold now is what the load writes.
  // A scenery whose static file cannot be read, now or when it was highlighted (its details
  // then still show another scenery's sizes), may not be chosen.
  bool TakeChoice(const std::string& name) {
    SceneryDetails now;
    if (highlight_unreadable_ || !ReadSceneryFiles(prefix_, name, now)) return false;
    if (now != shown_) DrawPickerDetails(now);
    shown_ = now;
    shown_sizes_ = now.sizes;
    return true;
  }

  // A name whose static file cannot be read keeps the details of the one before.
  void DrawDetails() {
    if (highlight_ == 0) return;
    const std::string name = names_.Name(first_ + highlight_ - 1);
    if (name.empty()) return;
    SceneryDetails details;
    highlight_unreadable_ = !ReadSceneryFiles(prefix_, name, details);
    if (highlight_unreadable_) return;
    DrawPickerDetails(details);
    shown_ = details;
    shown_sizes_ = details.sizes;
  }

  const std::string prefix_;
  const int mouse_;
  const PickerListLook look_;
  SceneryNameTable names_;
  long first_ = 1;     // T, table position of the name on the first list row
  int highlight_ = 0;  // H, highlighted list row; 0 when the list is empty
  // Set when the highlighted scenery's .SC1 could not be read for its details, which then
  // still show another scenery's sizes: such a name may not be chosen.
  bool highlight_unreadable_ = false;
  SceneryDetails shown_;  // the details drawn last
  std::optional<SceneryFileSizes> shown_sizes_;
};

}  // namespace

void PickSceneryFile(const std::string& prefix, const int& mouse, std::string& pattern_result,
                     const int& directory_filter, const int& top, const int& left,
                     const int& bottom, const int& frame_style, const int& /*unused_attribute*/,
                     const int& row_attribute, const int& highlight_attribute,
                     const int& title_colour, std::string& title, int& explode,
                     const int& /*unused_flag*/, const int& page, const int& no_retrace,
                     SceneryFileSizes& sizes) {
  const PickerListLook look{top,  left,      bottom - top + 1, row_attribute, highlight_attribute,
                            page, no_retrace};
  SceneryPicker picker(prefix, mouse, look);
  picker.Collect(pattern_result, directory_filter);

  if (mouse != 0) MouseHide();
  // The positional form: explode and title come back to the caller as DrawWindow leaves
  // them.
  int style = frame_style;
  int shadow = -2;
  DrawWindow(top, left, bottom, /*right=*/left + kListWidth - 1, /*frame_style=*/style,
             /*foreground=*/15, /*background=*/57, explode, shadow, title_colour, title,
             /*page=*/0, /*no_retrace=*/0);
  if (mouse != 0) MouseShow();
  picker.Draw();

  pattern_result = picker.Empty() ? "" : picker.Run();
  if (picker.ShownSizes()) sizes = *picker.ShownSizes();
  if (mouse != 0) {
    MouseHide();
    MouseShow();
  }
}

void PickSceneryFile(PickerCall& call, SceneryFileSizes& sizes) {
  PickSceneryFile(call.prefix, call.mouse, call.pattern_result, call.directory_filter, call.top,
                  call.left, call.bottom, call.frame_style, call.unused_attribute,
                  call.row_attribute, call.highlight_attribute, call.title_colour, call.title,
                  call.explode, call.unused_flag, call.page, call.no_retrace, sizes);
}

}  // namespace keldar
