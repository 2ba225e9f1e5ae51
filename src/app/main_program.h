// The program entry and its title screen.
#pragma once

#include "services/surface.h"

namespace keldar {

// Runs the whole program on a surface, as one process run would, and gives its exit
// status. A successful start of the simulator on a surface that cannot replace the
// process gives 0. SessionEnded of any other reason travels on to the caller.
int RunKeldar(Surface& surface);

// The chain from the title screen to the end; gives the exit status.
int MainProgram();

// Paints the lattice over every row and the banner line on the last row.
void DrawTitleBar();

}  // namespace keldar
