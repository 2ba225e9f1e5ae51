// EditMemorySettings and WriteMemorySettings: the three typed memory values and their
// write into the record.
#include "record/edit_memory.h"

#include <optional>
#include <string>

#include "record/record_format.h"
#include "record/record_updates.h"
#include "record/tones.h"
#include "record/write_failure.h"
#include "services/core/pc_keys.h"
#include "services/platform.h"
#include "winkit/edit_field.h"
#include "winkit/pb_1.h"

namespace keldar {
namespace {

constexpr int kPromptColumn = 22;
constexpr int kFieldColumn = 46;
constexpr int kFieldWidth = 5;
constexpr int kDigitsOnly = 2;

struct MemoryPrompt {
  int row;
  const char* text;
  long RecordValues::*value;
};

constexpr MemoryPrompt kPrompts[] = {
    {19, "Set STATIC memory to...", &RecordValues::StaticMemory},
    {20, "Set DYNAMIC memory to...", &RecordValues::DynamicMemory},
    {21, "Set OBJECTS active to...", &RecordValues::ObjectsActive},
};

// One prompt and its field: the value given, or nothing when the user cancelled.
std::optional<long> AskValue(Platform& platform, LineEditor& editor, const MemoryPrompt& prompt,
                             int attr) {
  EditResult edit{std::string(kFieldWidth, ' '), 0, 0};
  platform.video.PrintAt(prompt.text, prompt.row, kPromptColumn, attr, 0, 1);
  for (bool correcting = false;; correcting = true) {
    // The editor shows the field where the cursor stands and leaves the cursor where
    // editing ended, so the field is placed again; a correction goes on from the end of
    // the refused value, where the user stopped typing.
    platform.video.PlaceCursor(prompt.row, kFieldColumn);
    if (correcting) editor.SetEditStart(edit.used_length + 1, 0);
    edit = editor.EditField(std::move(edit.text), edit.used_length, kDigitsOnly, 0, attr);
    if (correcting) editor.SetEditStart(0, 0);
    const std::string typed = edit.text.substr(0, static_cast<std::size_t>(edit.used_length));
    if (typed.empty() || edit.exit_key == kCharEscape) return std::nullopt;
    if (const std::optional<long> value = WordValueFromDigits(typed)) return value;
    platform.speaker.RingBell();
  }
}

}  // namespace

DialogueResult EditMemorySettings(Platform& platform, LineEditor& editor, RecordValues values) {
  DrawWindow(platform.video, {.top = 18,
                              .left = 20,
                              .bottom = 22,
                              .right = 60,
                              .foreground = 15,
                              .background = 57,
                              .title_colour = 0});
  editor.SetEditOptions("_", 0, 1, 1, 1);

  for (const MemoryPrompt& prompt : kPrompts) {
    const std::optional<long> value = AskValue(platform, editor, prompt, MakeAttr(15, 57));
    if (!value) return {values, DialogueOutcome::Cancelled};
    values.*prompt.value = *value;
  }
  return WriteMemorySettings(platform, values);
}

DialogueResult WriteMemorySettings(Platform& platform, const RecordValues& values) {
  const RecordUpdate update = WriteMemoryValues(platform, values, kEditCannotOpenTone);
  return FinishDialogue(platform, update, values);
}

}  // namespace keldar
