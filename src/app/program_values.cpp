/*
 * Holds values at namespace scope, sets them back to their starting state on request, and builds
 * the configuration file's name from DirPath.
 */
#include "app/program_values.h"

namespace keldar {

std::string DirPath;
std::string LargestStaticText = "0";
std::string LargestDynamicText = "0";
float StaticMemory = 0;
float DynamicMemory = 0;
float ObjectsActive = 0;
float CurrentDynamic = 0;
int RecordUnchanged = 0;
std::vector<Cell> SavedScreen;
int SavedScreenRows = 0;

void ResetProgramValues() {
  DirPath.clear();
  LargestStaticText = "0";
  LargestDynamicText = "0";
  StaticMemory = DynamicMemory = ObjectsActive = CurrentDynamic = 0;
  RecordUnchanged = 0;
  SavedScreen.clear();
  // Clearing keeps the capacity; this asks for the memory to be given back.
  SavedScreen.shrink_to_fit();
  SavedScreenRows = 0;
}

std::string ConfigFileName() { return DirPath + "CONFIG.AD1" + '\0'; }

}  // namespace keldar
