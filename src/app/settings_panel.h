// The current-settings panel: the record beside the largest requirements, and the saved
// screen that the menu puts back after each dialogue.
#pragma once

#include <optional>

#include "app/program_values.h"

namespace keldar {

class Platform;
class Video;

// Reads the record, draws the panel and saves the screen. Returns the values with
// ObjectsActive and the saved screen filled in, or nothing (after a tone) when the record
// cannot be opened; the program then ends.

std::optional<ProgramValues> ShowCurrentSettings(Platform& platform, ProgramValues values);
ProgramValues SaveScreen(const Video& video, ProgramValues values);
void RestoreScreen(Video& video, const ProgramValues& values);

}  // namespace keldar
