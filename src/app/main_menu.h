// The main menu, the program's main loop, and the run prompt that ends it.
#pragma once

#include "app/program_values.h"

namespace keldar {

// MainMenu's result when the record changed and the panel must be read and drawn again.
inline constexpr int kShowPanel = -1;

// Asks EDIT or LOAD until a dialogue changes the record (kShowPanel) or the user leaves;
// then the exit status of the program.
int MainMenu(ProgramValues& values);

}  // namespace keldar
