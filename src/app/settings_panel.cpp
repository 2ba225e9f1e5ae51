#include "app/settings_panel.h"

#include <string>

#include "app/program_values.h"
#include "app/text_format.h"
#include "record/record_format.h"
#include "services/dos_files.h"
#include "services/speaker.h"
#include "services/video.h"

namespace keldar {
namespace {

// Reads bytes at a position into a buffer of blanks: bytes the file does not have stay
// blanks.
std::string ReadField(int handle, long position, int length) {
  std::string buffer(length, ' ');
  int count = 0, error = 0;
  FileSeek(handle, position);
  FileRead(handle, buffer, count, error);
  return buffer;
}

// A value line as wide as the widest value (" 65536" and its two blanks), so that a
// shorter value never leaves digits of a longer one standing behind it.
std::string ValueLine(const std::string& label, float value) {
  std::string line = label + NumberText(value) + "  ";
  line.resize(label.size() + 8, ' ');
  return line;
}

}  // namespace

bool ShowCurrentSettings() {
  int handle = 0, error = 0;
  FileOpen(ConfigFileName(), 0, 0, handle, error);
  if (error != 0) {
    SoundTone(1600, 2);
    return false;
  }
  const std::string name = ReadField(handle, kNamePosition, kNameLength);
  const float stat = ReadMemoryWord(ReadField(handle, kStaticPosition, 2));
  CurrentDynamic = ReadMemoryWord(ReadField(handle, kDynamicPosition, 2));
  ObjectsActive = ReadMemoryWord(ReadField(handle, kObjectsPosition, 2));
  FileClose(handle);

  const int heading = MakeAttrValue(14, 44);
  const int text = MakeAttrValue(15, 44);
  PrintAt("Current Settings", 8, 44, heading, 0, 1);
  PrintAt("Largest ASD requirements", 8, 9, heading, 0, 1);
  PrintAt("STATIC  " + LargestStaticText, 10, 9, text, 0, 1);
  PrintAt("DYNAMIC " + LargestDynamicText, 11, 9, text, 0, 1);
  PrintAt("NAME    " + name, 9, 44, text, 0, 1);
  PrintAt(ValueLine("STATIC  ", stat), 10, 44, text, 0, 1);
  PrintAt(ValueLine("DYNAMIC ", CurrentDynamic), 11, 44, text, 0, 1);
  PrintAt(ValueLine("OBJECTS ", ObjectsActive), 12, 44, text, 0, 1);

  SaveScreen();
  return true;
}

void SaveScreen() {
  int rows = 0;
  ScreenRows(rows);
  int capacity = rows * 80;
  if (rows <= 25) capacity = 2000;
  else if (rows == 43) capacity = 3660;
  else if (rows == 50) capacity = 4000;
  SavedScreen.assign(capacity, Cell{});
  SavedScreenRows = rows;
  ScreenSave(SavedScreen, 0, 1, 1, rows, 80, 0, 0);
}

void RestoreScreen() { ScreenRestore(SavedScreen, 0, 1, 1, SavedScreenRows, 80, 0, 0); }

}  // namespace keldar
