// Finding the configuration file in the directory worked on: the error panel when
// CONFIG.AD1 is not there, or the path window, titled with the directory's DOS path, when
// it is.
#pragma once

namespace keldar {

class Platform;

// True, with the path window drawn; false (after the tone and the error panel) when
// CONFIG.AD1 cannot be read, and the program then ends: a line for the end then says why,
// or, for a missing record, which directory was searched and which below it hold one.
bool DiscoverConfiguration(Platform& platform);

}  // namespace keldar
