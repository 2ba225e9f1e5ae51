// The main menu, the program's main loop, and the run prompt that ends it.
#pragma once

#include "app/program_values.h"

namespace keldar {

class LineEditor;
class Platform;

// MainMenu's status when the record changed and the panel must be read and drawn again.
inline constexpr int kShowPanel = -1;

struct MenuOutcome {
  int status = 0;  // kShowPanel, or the exit status of the program
  ProgramValues values;
};

// Asks for EDIT or LOAD until a dialogue writes the record or tries to (the status is then
// kShowPanel), or until the user leaves (the status is then the program's exit status).

MenuOutcome MainMenu(Platform& platform, LineEditor& editor, ProgramValues values);

}  // namespace keldar
