// The LOAD dialogue: details window, picker, and the write of the chosen scenery.
#include "record/load_scenery.h"

#include <string>

#include "app/program_values.h"
#include "record/record_format.h"
#include "record/record_write.h"
#include "scenery/picker.h"
#include "scenery/picker_raise.h"
#include "services/dos_files.h"
#include "services/far_strings.h"
#include "services/input.h"
#include "services/speaker.h"
#include "services/video.h"
#include "winkit/pb_1.h"

namespace keldar {

namespace {

// The picker's choice, or "" when the user gave up or the directory holds no scenery.
void PickScenery(std::string& chosen) {
  chosen = DirPath + "*.SC1" + '\0';
  const int highlight = MakeAttrValue(0, 7);
  const int rows = MakeAttrValue(15, 57);
  const int unused_attribute = MakeAttrValue(15, 57);
  int buttons = 0;
  MouseReset(buttons);
  std::string title;
  int explode = -1;
  PickSceneryFile(DirPath, buttons, chosen, 0, 6, 50, 18, 2, unused_attribute, rows,
                  highlight, 14, title, explode, -1, 0, 0);
}

bool DynamicFileMissing(const std::string& chosen) {
  int start = 0;
  int length = 0;
  FindNthChar(chosen, ".", 1, start, length);
  const std::string stem =
      chosen.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
  return FileExists(DirPath + stem + ".DY1") == 0;
}

// The old DYNAMIC value stays when the scenery brings no dynamic file; the user is told so.
void KeepOldDynamic() {
  SoundTone(1600, 0.6);
  DrawDialogWindow(12, 20, 12, 44, 0, 42, 11);
  PrintAt("Dynamics left unchanged", 12, 21, MakeAttrValue(0, 42), 0, 1);
  WaitTicks(9);
  DynamicMemory = CurrentDynamic;
}

bool WriteAt(const int& handle, const long& position, const std::string& bytes) {
  int error = 0;
  return WriteRecordField(handle, position, bytes, error);
}

}  // namespace

void LoadScenery() {
  DrawDialogWindow(11, 10, 13, 44, 15, 57, 11);
  std::string chosen;
  PickScenery(chosen);
  if (chosen.empty()) {
    RecordUnchanged = 1;
    return;
  }
  const bool no_dynamic = DynamicFileMissing(chosen);

  int handle = 0;
  int error = 0;
  FileOpen(ConfigFileName(), 2, 0, handle, error);
  if (error != 0) {
    SoundTone(600, 1);
    RecordUnchanged = 1;
    return;
  }
  DynamicMemory = static_cast<float>(RaisedSize(DynamicMemory));
  StaticMemory = static_cast<float>(RaisedSize(StaticMemory));

  // A failed name write leaves the record as good as unknown: the menu reads it again.
  if (!WriteAt(handle, kNamePosition, NameField(chosen))) return;
  if (!WriteAt(handle, kStaticPosition, MemoryBytes(StaticMemory))) {
    RecordUnchanged = 1;
    return;
  }
  if (no_dynamic) KeepOldDynamic();
  if (!WriteAt(handle, kDynamicPosition, MemoryBytes(DynamicMemory))) {
    RecordUnchanged = 1;
    return;
  }
  ObjectsActive = 20;
  if (!WriteAt(handle, kObjectsPosition, MemoryBytes(ObjectsActive))) {
    RecordUnchanged = 1;
    return;
  }
  FileClose(handle);
}

}  // namespace keldar
