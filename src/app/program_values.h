// The values that the program shares for the whole run. MainProgram makes them and hands
// them to each screen in turn, which hands them back as it leaves them.
#pragma once

#include <string>
#include <vector>

#include "record/record_values.h"
#include "services/core/cell_grid.h"

namespace keldar {

struct ProgramValues {
  // Decimal sizes of the largest .SC1 and .DY1 files, "0" when there is none.
  std::string LargestStaticText = "0";
  std::string LargestDynamicText = "0";
  // StaticMemory, DynamicMemory and ObjectsActive.
  RecordValues record;
  // The exit status the program ends with unless it starts the simulator: 1 once a
  // dialogue's failed write could not be undone, else 0.
  int EndStatus = 0;
  // The whole screen after the panel was drawn, and its number of rows.
  std::vector<Cell> SavedScreen;
  int SavedScreenRows = 0;
};

}  // namespace keldar
