// The values that the whole program shares, for the whole run.
#pragma once

#include <string>
#include <vector>

#include "services/surface.h"

namespace keldar {

// Drive, ":", "\", the current directory and "\": the prefix of every file name.
extern std::string DirPath;
// Decimal sizes of the largest .SC1 and .DY1 files, "0" when there is none.
extern std::string LargestStaticText;
extern std::string LargestDynamicText;
// The STATIC, DYNAMIC and OBJECTS values the next write of the record writes.
extern float StaticMemory;
extern float DynamicMemory;
extern float ObjectsActive;
// DYNAMIC as the last read of the record found it.
extern float CurrentDynamic;
// 1: the last dialogue was cancelled or failed, ask again; 0: re-read and redraw the panel.
extern int RecordUnchanged;
// The whole screen after the panel was drawn, and its number of rows.
extern std::vector<Cell> SavedScreen;
extern int SavedScreenRows;

// Puts every value back to its state at program start.
void ResetProgramValues();

// The full name of the configuration file, DirPath + "CONFIG.AD1", ending in a zero byte.
std::string ConfigFileName();

}  // namespace keldar
