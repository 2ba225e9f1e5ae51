// Finding the configuration file in the directory worked on: the error panel when
// CONFIG.AD1 is not there, or the path window, titled with the directory's DOS path, when
// it is.
#pragma once

#include "winkit/read_count.h"

namespace keldar {

class Platform;

// Draws the path window and returns true when CONFIG.AD1 can be read. Otherwise sounds
// the tone, draws the error panel and returns false, and the program ends; a line after
// the screen says why, or for a missing record, which directory was searched and which
// directories below it hold one.
bool DiscoverConfiguration(Platform& platform);

// Where a long survey shows its progress: the middle row inside the path window, in the
// window's colours. The panel covers it once the survey is done.

CountPlace SurveyCountPlace();

}  // namespace keldar
