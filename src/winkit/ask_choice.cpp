// AskChoice: two centred buttons, EDIT/LOAD or YES/NO, answered by a key or a mouse click.
#include "winkit/ask_choice.h"

#include <string_view>

#include "services/core/input.h"
#include "services/core/pc_keys.h"
#include "services/platform.h"
#include "winkit/center_text.h"

namespace keldar {
namespace {

// Every text is centred on the 80-column row, so both buttons start at fixed columns.
constexpr int kLeftButtonFirst = 35, kLeftButtonLast = 38;
constexpr int kRightButtonFirst = 41, kRightButtonLast = 44;
constexpr int kPointerColumn = 50;

constexpr std::string_view kEditLoad = "EDIT  LOAD";
constexpr std::string_view kYesNo = "YES    NO";
constexpr std::string_view kBoxTops = "\xDA\xC4\xC4\xBF  \xDA\xC4\xC4\xBF";
constexpr std::string_view kBoxBottoms = "\xC0\xC4\xC4\xD9  \xC0\xC4\xC4\xD9";

// The answer of a left click at the pointer, or the missed-click marker.
int ClickAnswer(const Input& input, int label_row) {
  const TextCell pointer = input.MousePos();
  const int row = pointer.row, col = pointer.column;
  if (row < label_row || row > label_row + 2) return kChoiceMissedClick;
  if (col >= kLeftButtonFirst && col <= kLeftButtonLast) return kChoiceFirst;
  if (col >= kRightButtonFirst && col <= kRightButtonLast) return kChoiceSecond;
  return kChoiceMissedClick;
}

// The answer a key gives, or the current one when the key means nothing here.
int KeyAnswer(int ch, int answer) {
  switch (ch) {
    case kCharEscape:
    case kCharEnter: return kChoiceEscape;
    case 'E':
    case 'e':
    case 'Y':
    case 'y': return kChoiceFirst;
    case 'L':
    case 'l':
    case 'N':
    case 'n': return kChoiceSecond;
    default: return answer;
  }
}

}  // namespace

int AskChoice(Platform& platform, int row, int choice, int attribute) {
  Input& input = platform.input;
  const int label_row = row;
  CenterText(platform.video, label_row, choice == kChoiceEditLoad ? kEditLoad : kYesNo, attribute);
  CenterText(platform.video, label_row + 1, kBoxTops, attribute);
  CenterText(platform.video, label_row + 2, kBoxBottoms, attribute);

  const int mouse = input.MouseReset() > 0 ? 1 : 0;
  if (mouse != 0) {
    input.MouseMoveTo(label_row + 1, kPointerColumn);
    input.MouseShow();
  }

  KeyMouseEvent event;
  for (;;) {
    // An empty poll sleeps until input or the next tick, so this loop does not spin.
    do {
      event = input.PollKeyOrMouse(mouse);
    } while (event.key.ch <= 0 && event.key.scan <= 0 && event.left <= 0 && event.right <= 0);
    if (event.left <= 0) break;
    // A missed click is dropped together with anything that came with it.
    choice = ClickAnswer(input, label_row);
    if (choice != kChoiceMissedClick) break;
  }
  if (event.right > 0) choice = kChoiceRightButton;
  choice = KeyAnswer(event.key.ch, choice);

  if (mouse != 0) input.MouseHide();
  return choice;
}

}  // namespace keldar
