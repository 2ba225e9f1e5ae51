// The LOAD dialogue: details window, picker, and the write of the chosen scenery.
#include "record/load_scenery.h"

#include <string>

#include "record/record_format.h"
#include "record/record_updates.h"
#include "record/tones.h"
#include "record/update_reports.h"
#include "record/write_failure.h"
#include "scenery/picker.h"
#include "services/core/shown_text.h"
#include "services/platform.h"
#include "winkit/pb_1.h"

namespace keldar {

namespace {

// The picker over the directory's sceneries: the choice ("" when the user gave up or the
// directory holds no scenery) and the sizes of the scenery highlighted last.
PickerResult PickScenery(Platform& platform) {
  return PickSceneryFile(platform, {.mouse = platform.input.MouseReset(),
                                    .pattern = "*.SC1",
                                    .directory_filter = 0,
                                    .top = 6,
                                    .left = 50,
                                    .bottom = 18,
                                    .frame_style = 2,
                                    .row_attribute = MakeAttr(15, 57),
                                    .highlight_attribute = MakeAttr(0, 7),
                                    .title_colour = 14,
                                    .title = "",
                                    .explode = -1,
                                    .page = 0,
                                    .no_retrace = 0,
                                    .raised_size = RaisedSize});
}

// The old DYNAMIC value stays when the scenery brings no dynamic file; the user is told so.
void ShowDynamicsLeftUnchanged(Platform& platform) {
  platform.speaker.SoundTone(kDynamicsKeptTone);
  DrawWindow(platform.video, {.top = 12,
                              .left = 20,
                              .bottom = 12,
                              .right = 44,
                              .foreground = 0,
                              .background = 42,
                              .title_colour = 11});
  platform.video.PrintAt("Dynamics left unchanged", 12, 21, MakeAttr(0, 42), 0, 1);
  platform.input.WaitTicks(9);
}

// A size whose raised value does not fit a memory word was written as the largest one
// does; the user learns what the scenery needs once the screen is given back.
void ReportSaturated(Platform& platform, const std::string& name, const SceneryFileSizes& sizes) {
  const std::string shown = ShownText().FromCp437(name);
  const long static_needed = RaisedSize(sizes.static_size);
  if (static_needed > kLargestWordValue) {
    platform.surface.ReportAtEnd(SaturatedReport("STATIC", shown, static_needed));
  }
  const long dynamic_needed = RaisedSize(sizes.dynamic_size);
  if (sizes.has_dynamic && dynamic_needed > kLargestWordValue) {
    platform.surface.ReportAtEnd(SaturatedReport("DYNAMIC", shown, dynamic_needed));
  }
}

}  // namespace

DialogueResult LoadScenery(Platform& platform, RecordValues values) {
  DrawWindow(platform.video, {.top = 11,
                              .left = 10,
                              .bottom = 13,
                              .right = 44,
                              .foreground = 15,
                              .background = 57,
                              .title_colour = 11});
  // Without a scenery that could be read, the sizes stay those the values hold.
  const SceneryFileSizes held{values.StaticMemory, values.DynamicMemory, true};
  const PickerResult picked = PickScenery(platform);
  const SceneryFileSizes sizes = picked.sizes.value_or(held);
  values.StaticMemory = sizes.static_size;
  values.DynamicMemory = sizes.dynamic_size;
  if (picked.name.empty()) return {values, DialogueOutcome::Cancelled};
  const SceneryWrite write = WriteSceneryChoice(
      platform, picked.name, sizes, [&platform] { ShowDynamicsLeftUnchanged(platform); });
  if (write.update.opened) values = write.values;
  if (write.update.Done()) ReportSaturated(platform, picked.name, sizes);
  return FinishDialogue(platform, write.update, values);
}

}  // namespace keldar
