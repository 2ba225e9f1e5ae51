// PickSceneryFile: the picker itself, its state, its moves through the list and its loop
// of commands.
#include "scenery/picker.h"

#include <algorithm>
#include <optional>

#include "scenery/picker_input.h"
#include "scenery/picker_view.h"
#include "scenery/scenery_catalogue.h"
#include "services/core/input.h"
#include "services/platform.h"
#include "services/sound/speaker.h"
#include "winkit/pb_1.h"
#include "winkit/read_count.h"

namespace keldar {

namespace {

// The colours of the list's window.
constexpr int kListForeground = 15;
constexpr int kListBackground = 57;

class SceneryPicker {
 public:
  SceneryPicker(Platform& platform, int mouse, const PickerListLook& look, SizeRule raised_size)
      : platform_(platform), mouse_(mouse), look_(look), raised_size_(raised_size) {}

  // Reads the catalogue; the list starts at its first entry, highlighted.
  void Collect(std::string_view pattern, int directory_filter) {
    catalogue_ = SceneryCatalogue::Read(platform_.dos, pattern, directory_filter);
    first_ = 1;
    highlight_ = catalogue_.Count() > 0 ? 1 : 0;
  }

  bool Empty() const { return catalogue_.Count() == 0; }

  // Draws the list rows, then the details of the highlighted entry.
  void Draw() {
    DrawPickerList(platform_.video, look_, catalogue_, first_, highlight_);
    DrawDetails();
  }

  // Runs commands until one ends the picker: the chosen name, or "" when the user gave up.
  std::string Run() {
    PickerInput input(platform_.input, mouse_, look_.top, look_.top + look_.rows - 1);
    for (;;) {
      const PickerAction action = input.Next();
      const PickerCommand command = action.command;
      if (command == PickerCommand::Cancel) return "";
      if (command == PickerCommand::Choose) {
        const std::string name(catalogue_.Name(HighlightedPlace()));
        if (TakeChoice(name)) return name;
        platform_.speaker.RingBell();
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
  std::optional<SceneryFileSizes> ShownSizes() const {
    if (!shown_details_) return std::nullopt;
    return shown_details_->sizes;
  }

 private:
  // The first row's place (T) on the last page: N - R + 1, but never before the first name.
  long LastPageFirst() const { return std::max(1L, catalogue_.Count() - look_.rows + 1); }
  // The catalogue's place (from 0) of the highlighted entry.
  long HighlightedPlace() const { return first_ + highlight_ - 2; }

  // Applies a moving command; true when the list must be drawn again (Up and Down only
  // when they changed something, the page and end moves always).
  bool Move(PickerCommand command) {
    const long rows = look_.rows;
    const long count = catalogue_.Count();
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
  void PointAt(int screen_row) {
    const long shown = std::min<long>(look_.rows, catalogue_.Count() - first_ + 1);
    const long target = std::clamp<long>(screen_row - look_.top + 1, 1, shown);
    while (highlight_ != target) {
      Move(highlight_ < target ? PickerCommand::Down : PickerCommand::Up);
      Draw();
    }
  }

  // Reads the chosen scenery's files again, since what they hold now is what the load
  // writes. False for a scenery whose static file cannot be read, now or when it was
  // highlighted (its details then still show another scenery's sizes).

  bool TakeChoice(const std::string& name) {
    if (highlight_unreadable_) return false;
    const DosResult<SceneryDetails> now = ReadSceneryFiles(platform_.dos, name);
    if (!now) return false;
    if (*now != shown_details_) ShowDetails(*now);
    return true;
  }

  // An entry whose static file cannot be read keeps the details of the one before.
  void DrawDetails() {
    if (highlight_ == 0) return;
    const DosResult<SceneryDetails> details =
        ReadSceneryFiles(platform_.dos, catalogue_.Name(HighlightedPlace()));
    highlight_unreadable_ = !details;
    if (highlight_unreadable_) return;
    ShowDetails(*details);
  }

  // Draws the details and keeps them as the ones shown.
  void ShowDetails(const SceneryDetails& details) {
    DrawPickerDetails(platform_.video, details, raised_size_);
    shown_details_ = details;
  }

  Platform& platform_;
  const int mouse_;
  const PickerListLook look_;
  const SizeRule raised_size_;
  SceneryCatalogue catalogue_;
  long first_ = 1;     // T, catalogue position (from 1) of the entry on the first list row
  int highlight_ = 0;  // H, highlighted list row; 0 when the list is empty
  // Set when the highlighted scenery's .SC1 could not be read for its details, which then
  // still show another scenery's sizes: such a name may not be chosen.
  bool highlight_unreadable_ = false;
  std::optional<SceneryDetails> shown_details_;  // the details drawn last, if any were
};

}  // namespace

PickerResult PickSceneryFile(Platform& platform, PickerCall call) {
  const PickerListLook look{call.top,
                            call.left,
                            call.bottom - call.top + 1,
                            call.row_attribute,
                            call.highlight_attribute,
                            call.page,
                            call.no_retrace};
  SceneryPicker picker(platform, call.mouse, look, call.raised_size);

  // The list's window, drawn before the list is read: its style, explode, title colour and
  // title are the caller's, the rest is fixed.
  const int right = call.left + kListRowWidth - 1;
  if (call.mouse != 0) platform.input.MouseHide();
  DrawWindow(platform.video, {.top = call.top,
                              .left = call.left,
                              .bottom = call.bottom,
                              .right = right,
                              .frame_style = call.frame_style,
                              .foreground = kListForeground,
                              .background = kListBackground,
                              .explode = call.explode,
                              .shadow = -2,
                              .title_colour = call.title_colour,
                              .title = call.title,
                              .page = 0,
                              .no_retrace = 0});
  if (call.mouse != 0) platform.input.MouseShow();
  {
    // A long read shows its count in the list's window, where the list comes.
    const ReadCount count(platform, {.row = (call.top + call.bottom) / 2,
                                     .left = call.left,
                                     .right = right,
                                     .attribute = MakeAttr(kListForeground, kListBackground)});
    picker.Collect(call.pattern, call.directory_filter);
  }
  picker.Draw();

  PickerResult result;
  result.name = picker.Empty() ? "" : picker.Run();
  result.sizes = picker.ShownSizes();
  if (call.mouse != 0) {
    platform.input.MouseHide();
    platform.input.MouseShow();
  }
  return result;
}

}  // namespace keldar
