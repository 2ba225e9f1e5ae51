// The LOAD dialogue: details window, picker, and the write of the chosen scenery.
#include "record/load_scenery.h"

#include "record/record_updates.h"
#include "record/write_failure.h"
#include "scenery/picker.h"
#include "services/core/input.h"
#include "services/core/video.h"
#include "services/sound/speaker.h"
#include "winkit/pb_1.h"

namespace keldar {

namespace {

// The picker's choice, or "" when the user gave up or the directory holds no scenery;
// sizes end as those of the scenery highlighted last.
std::string PickScenery(const std::string& dir_path, SceneryFileSizes& sizes) {
  int buttons = 0;
  MouseReset(buttons);
  PickerCall call{.prefix = dir_path,
                  .mouse = buttons,
                  .pattern_result = dir_path + "*.SC1" + '\0',
                  .directory_filter = 0,
                  .top = 6,
                  .left = 50,
                  .bottom = 18,
                  .frame_style = 2,
                  .unused_attribute = MakeAttrValue(15, 57),
                  .row_attribute = MakeAttrValue(15, 57),
                  .highlight_attribute = MakeAttrValue(0, 7),
                  .title_colour = 14,
                  .title = "",
                  .explode = -1,
                  .unused_flag = -1,
                  .page = 0,
                  .no_retrace = 0};
  PickSceneryFile(call, sizes);
  return call.pattern_result;
}

// The old DYNAMIC value stays when the scenery brings no dynamic file; the user is told so.
void ShowDynamicsLeftUnchanged() {
  SoundTone(1600, 0.6);
  DrawWindow({.top = 12,
              .left = 20,
              .bottom = 12,
              .right = 44,
              .foreground = 0,
              .background = 42,
              .title_colour = 11});
  PrintAt("Dynamics left unchanged", 12, 21, MakeAttrValue(0, 42), 0, 1);
  WaitTicks(9);
}

}  // namespace

void LoadScenery(const std::string& dir_path, RecordValues& values, int& record_unchanged) {
  DrawWindow({.top = 11,
              .left = 10,
              .bottom = 13,
              .right = 44,
              .foreground = 15,
              .background = 57,
              .title_colour = 11});
  SceneryFileSizes sizes{static_cast<long>(values.StaticMemory),
                         static_cast<long>(values.DynamicMemory), true};
  const std::string chosen = PickScenery(dir_path, sizes);
  values.StaticMemory = static_cast<float>(sizes.static_size);
  values.DynamicMemory = static_cast<float>(sizes.dynamic_size);
  if (chosen.empty()) {
    record_unchanged = 1;
    return;
  }
  const RecordUpdate update =
      WriteSceneryChoice(dir_path, chosen, sizes, values, ShowDynamicsLeftUnchanged);
  if (!update.opened) {
    record_unchanged = 1;
    return;
  }
  // After a failed write the record holds the old scenery again, or whatever putting it
  // back left: the menu reads it again, so the panel shows what the file holds.
  if (!update.written) ShowWriteFailure(update.error);
}

}  // namespace keldar
