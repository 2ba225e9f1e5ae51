// The current-settings panel: the record beside the largest requirements, and the saved
// screen that the menu puts back after each dialogue.
#pragma once

#include "app/program_values.h"

namespace keldar {

// Reads the record and draws the panel, then saves the screen. false (after a tone) when
// the record cannot be opened, and the program then ends.
bool ShowCurrentSettings(ProgramValues& values);
void SaveScreen(ProgramValues& values);
void RestoreScreen(const ProgramValues& values);

}  // namespace keldar
