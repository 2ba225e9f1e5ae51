#include "app/settings_panel.h"

#include <string>
#include <utility>

#include "record/config_record.h"
#include "record/number_text.h"
#include "services/platform.h"

namespace keldar {
namespace {

// A value line as wide as the widest value (" 65536" and its two blanks), so that a
// shorter value never leaves digits of a longer one standing behind it.
std::string ValueLine(const std::string& label, long value) {
  std::string line = label + NumberText(value) + "  ";
  line.resize(label.size() + 8, ' ');
  return line;
}

// How many cells a save of the whole screen takes in the PC's video mode of that many rows.

int SavedScreenCells(int rows) {
  if (rows <= 25) return 2000;
  if (rows == 43) return 3660;
  if (rows == 50) return 4000;
  return rows * 80;
}

}  // namespace

std::optional<ProgramValues> ShowCurrentSettings(Platform& platform, ProgramValues values) {
  const DosResult<RecordSettings> read = ReadConfigRecord(platform);
  if (!read) {
    if (std::optional<std::string> report =
            UnreadableRecordReport(platform, read.error(), read.cause())) {
      platform.surface.ReportAtEnd(std::move(*report));
    }
    return std::nullopt;
  }
  const RecordSettings& record = *read;
  values.record.ObjectsActive = record.objects_active;

  Video& video = platform.video;
  const int heading = MakeAttr(14, 44);
  const int text = MakeAttr(15, 44);
  video.PrintAt("Current Settings", 8, 44, heading, 0, 1);
  video.PrintAt("Largest ASD requirements", 8, 9, heading, 0, 1);
  video.PrintAt("STATIC  " + values.LargestStaticText, 10, 9, text, 0, 1);
  video.PrintAt("DYNAMIC " + values.LargestDynamicText, 11, 9, text, 0, 1);
  video.PrintAt("NAME    " + record.name, 9, 44, text, 0, 1);
  video.PrintAt(ValueLine("STATIC  ", record.static_memory), 10, 44, text, 0, 1);
  video.PrintAt(ValueLine("DYNAMIC ", record.dynamic_memory), 11, 44, text, 0, 1);
  video.PrintAt(ValueLine("OBJECTS ", record.objects_active), 12, 44, text, 0, 1);

  return SaveScreen(video, std::move(values));
}

ProgramValues SaveScreen(const Video& video, ProgramValues values) {
  const int rows = video.ScreenRows();
  values.SavedScreenRows = rows;
  values.SavedScreen.assign(static_cast<std::size_t>(SavedScreenCells(rows)), Cell{});
  values.SavedScreen = video.ScreenSave(std::move(values.SavedScreen), 0, 1, 1, rows, 80, 0, 0);
  return values;
}

void RestoreScreen(Video& video, const ProgramValues& values) {
  video.ScreenRestore(values.SavedScreen, 0, 1, 1, values.SavedScreenRows, 80, 0, 0);
}

}  // namespace keldar
