// The two-choice prompt: EDIT/LOAD or YES/NO buttons, answered by key or mouse click.
#pragma once

namespace keldar {

class Platform;

// The values of AskChoice's choice. Coming in, kChoiceEditLoad asks for the EDIT and LOAD
// buttons and any other value for YES and NO; going out, the answer. A key that means
// nothing to the prompt hands the value back as it came in.
enum ChoiceAnswer : int {
  kChoiceRightButton = 0,    // the right mouse button
  kChoiceFirst = 1,          // E, Y, or a left click on the left button (EDIT, YES)
  kChoiceSecond = 2,         // L, N, or a left click on the right button (LOAD, NO)
  kChoiceEscape = 27,        // Escape or Enter
  kChoiceEditLoad = -2,      // in: show the EDIT and LOAD buttons
  kChoiceMissedClick = -99,  // a left click beside both buttons
};

// Draws the labels on row and the two button boxes below them in the attribute, then
// waits for an answer and returns it.
int AskChoice(Platform& platform, int row, int choice, int attribute);

}  // namespace keldar
