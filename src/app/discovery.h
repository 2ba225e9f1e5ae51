// Finding the configuration file in the directory worked on: the error panel when
// CONFIG.AD1 is not there, or the path window, titled with the directory's DOS path, when
// it is.
#pragma once

#include "winkit/read_count.h"

namespace keldar {

class Platform;

// True, with the path window drawn; false (after the tone and the error panel) when
// CONFIG.AD1 cannot be read, and the program then ends: a line for the end then says why,
// or, for a missing record, which directory was searched and which below it hold one.
bool DiscoverConfiguration(Platform& platform);

// Where a long survey shows how far it has come: the middle row of the path window's
// interior, which the panel fills once the survey is done, in the window's colours.
CountPlace SurveyCountPlace();

}  // namespace keldar
