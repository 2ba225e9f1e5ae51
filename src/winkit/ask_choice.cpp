// AskChoice: two centred buttons, EDIT/LOAD or YES/NO, answered by a key or a mouse click.
#include "winkit/ask_choice.h"

#include <string>

#include "services/core/input.h"
#include "services/core/pc_keys.h"
#include "winkit/center_text.h"

namespace keldar {
namespace {

// Every text is centred on the 80-column row, so both buttons start at fixed columns.
constexpr int kLeftButtonFirst = 35, kLeftButtonLast = 38;
constexpr int kRightButtonFirst = 41, kRightButtonLast = 44;
constexpr int kPointerColumn = 50;

const std::string kEditLoad = "EDIT  LOAD";
const std::string kYesNo = "YES    NO";
const std::string kBoxTops = "\xDA\xC4\xC4\xBF  \xDA\xC4\xC4\xBF";
const std::string kBoxBottoms = "\xC0\xC4\xC4\xD9  \xC0\xC4\xC4\xD9";

// The answer of a left click at the pointer, or the missed-click marker.
int ClickAnswer(int label_row) {
  int row = 0, col = 0;
  MousePos(row, col);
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

void AskChoice(const int& row, int& choice, const int& attribute) {
  const int label_row = row;
  CenterText(label_row, choice == kChoiceEditLoad ? kEditLoad : kYesNo, attribute);
  CenterText(label_row + 1, kBoxTops, attribute);
  CenterText(label_row + 2, kBoxBottoms, attribute);

  int buttons = 0;
  MouseReset(buttons);
  const int mouse = buttons > 0 ? 1 : 0;
  if (mouse != 0) {
    MouseMoveTo(label_row + 1, kPointerColumn);
    MouseShow();
  }

  int ch = 0, scan = 0, left = 0, right = 0;
  for (;;) {
    // An empty poll sleeps until input or the next tick, so this loop does not spin.
    do {
      PollKeyOrMouse(mouse, ch, scan, left, right);
    } while (ch <= 0 && scan <= 0 && left <= 0 && right <= 0);
    if (left <= 0) break;
    // A missed click is dropped together with anything that came with it.
    choice = ClickAnswer(label_row);
    if (choice != kChoiceMissedClick) break;
  }
  if (right > 0) choice = kChoiceRightButton;
  choice = KeyAnswer(ch, choice);

  if (mouse != 0) MouseHide();
}

}  // namespace keldar
