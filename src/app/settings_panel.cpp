#include "app/settings_panel.h"

#include <string>

#include "record/config_record.h"
#include "record/number_text.h"
#include "services/core/video.h"

namespace keldar {
namespace {

// A value line as wide as the widest value (" 65536" and its two blanks), so that a
// shorter value never leaves digits of a longer one standing behind it.
std::string ValueLine(const std::string& label, float value) {
  std::string line = label + NumberText(value) + "  ";
  line.resize(label.size() + 8, ' ');
  return line;
}

}  // namespace

bool ShowCurrentSettings(ProgramValues& values) {
  RecordFields record;
  int error = 0;
  if (!ReadConfigRecord(values.DirPath, record, error)) {
    ExplainUnreadableRecord(values.DirPath);
    return false;
  }
  values.record.CurrentDynamic = record.dynamic_memory;
  values.record.ObjectsActive = record.objects_active;

  const int heading = MakeAttrValue(14, 44);
  const int text = MakeAttrValue(15, 44);
  PrintAt("Current Settings", 8, 44, heading, 0, 1);
  PrintAt("Largest ASD requirements", 8, 9, heading, 0, 1);
  PrintAt("STATIC  " + values.LargestStaticText, 10, 9, text, 0, 1);
  PrintAt("DYNAMIC " + values.LargestDynamicText, 11, 9, text, 0, 1);
  PrintAt("NAME    " + record.name, 9, 44, text, 0, 1);
  PrintAt(ValueLine("STATIC  ", record.static_memory), 10, 44, text, 0, 1);
  PrintAt(ValueLine("DYNAMIC ", record.dynamic_memory), 11, 44, text, 0, 1);
  PrintAt(ValueLine("OBJECTS ", record.objects_active), 12, 44, text, 0, 1);

  SaveScreen(values);
  return true;
}

void SaveScreen(ProgramValues& values) {
  int rows = 0;
  ScreenRows(rows);
  int capacity = rows * 80;
  if (rows <= 25) capacity = 2000;
  else if (rows == 43) capacity = 3660;
  else if (rows == 50) capacity = 4000;
  values.SavedScreen.assign(capacity, Cell{});
  values.SavedScreenRows = rows;
  ScreenSave(values.SavedScreen, 0, 1, 1, rows, 80, 0, 0);
}

void RestoreScreen(const ProgramValues& values) {
  ScreenRestore(values.SavedScreen, 0, 1, 1, values.SavedScreenRows, 80, 0, 0);
}

}  // namespace keldar
