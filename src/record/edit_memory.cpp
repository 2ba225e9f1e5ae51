// EditMemorySettings and WriteMemorySettings: the three typed memory values and their
// write into the record.
#include "record/edit_memory.h"

#include <string>

#include "record/config_record.h"
#include "record/record_format.h"
#include "record/record_updates.h"
#include "record/write_failure.h"
#include "services/core/pc_keys.h"
#include "services/core/video.h"
#include "services/sound/speaker.h"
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
  float& value;
};

// One prompt and its field; false when the user cancelled.
bool AskValue(const MemoryPrompt& prompt, const int& attr) {
  std::string text(kFieldWidth, ' ');
  int used = 0;
  int exit_key = 0;
  PrintAt(prompt.text, prompt.row, kPromptColumn, attr, 0, 1);
  for (bool correcting = false;; correcting = true) {
    // The editor shows the field where the cursor stands and leaves the cursor where
    // editing ended, so the field is placed again; a correction goes on from the end of
    // the refused value, where the user stopped typing.
    PlaceCursor(prompt.row, kFieldColumn);
    if (correcting) SetEditStart(used + 1, 0);
    EditField(text, used, kDigitsOnly, 0, attr, exit_key);
    if (correcting) SetEditStart(0, 0);
    const std::string typed = text.substr(0, static_cast<std::size_t>(used));
    if (typed.empty() || exit_key == kCharEscape) return false;
    long value = 0;
    if (WordValueFromDigits(typed, value)) {
      prompt.value = static_cast<float>(value);
      return true;
    }
    RingBell();
  }
}

}  // namespace

void EditMemorySettings(const std::string& dir_path, RecordValues& values, int& record_unchanged) {
  DrawWindow({.top = 18,
              .left = 20,
              .bottom = 22,
              .right = 60,
              .foreground = 15,
              .background = 57,
              .title_colour = 0});
  SetEditOptions("_", 0, 1, 1, 1);

  const MemoryPrompt prompts[] = {
      {19, "Set STATIC memory to...", values.StaticMemory},
      {20, "Set DYNAMIC memory to...", values.DynamicMemory},
      {21, "Set OBJECTS active to...", values.ObjectsActive},
  };
  for (const MemoryPrompt& prompt : prompts) {
    int attr = 0;
    MakeAttr(15, 57, attr);
    if (!AskValue(prompt, attr)) {
      record_unchanged = 1;
      return;
    }
  }
  WriteMemorySettings(dir_path, values, record_unchanged);
}

void WriteMemorySettings(const std::string& dir_path, const RecordValues& values,
                         int& record_unchanged) {
  const RecordUpdate update = WriteMemoryValues(dir_path, values, kEditCannotOpenTone);
  if (!update.opened) {
    record_unchanged = 1;
    return;
  }
  // After a failed write the record holds the old values again, or whatever putting them
  // back left: the menu reads it again, so the panel shows what the file holds.
  if (!update.written) ShowWriteFailure(update.error);
}

}  // namespace keldar
