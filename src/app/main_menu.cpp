#include "app/main_menu.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/settings_panel.h"
#include "record/edit_memory.h"
#include "record/load_scenery.h"
#include "services/platform.h"
#include "services/program_start.h"
#include "winkit/ask_choice.h"
#include "winkit/center_text.h"
#include "winkit/pb_1.h"

namespace keldar {
namespace {

// The menu and the run prompt share one window; only the frame's colour differs.
void DrawPromptWindow(Video& video, int foreground) {
  DrawWindow(video, {.top = 18,
                     .left = 20,
                     .bottom = 22,
                     .right = 60,
                     .foreground = foreground,
                     .background = 46,
                     .title_colour = 0});
}

// Drops the saved screen from the values and frees its memory at once.
ProgramValues DropSavedScreen(ProgramValues values) {
  std::vector<Cell>().swap(values.SavedScreen);
  return values;
}

void ShowFarewell(Video& video, const std::string& message, int attr) {
  CenterText(video, 18, std::string(40, ' '), attr);
  CenterText(video, 18, message, attr);
}

// True when the panel must read the record again after a dialogue, so that it always
// shows what the file holds. That is after every write, whether it went in or failed (the
// file then holds whatever putting the old bytes back left). When the user gave up or the
// record could not be opened, nothing was written and the menu simply asks again.
bool MayHaveChangedTheRecord(DialogueOutcome outcome) {
  return outcome == DialogueOutcome::Written || outcome == DialogueOutcome::Failed;
}

// Asks the run prompt and returns the program's exit status.

int RunPrompt(Platform& platform, int choice) {
  Video& video = platform.video;
  const int attr = MakeAttr(0, 46);
  DrawPromptWindow(video, 15);
  CenterText(video, 18, "Do you want to RUN Flight Simulator ?", attr);
  // After an unlisted key at the menu the prompt must not show EDIT and LOAD again; an
  // unlisted key here then ends at once, as after Escape.
  if (choice == kChoiceEditLoad) choice = kChoiceEscape;
  switch (AskChoice(platform, 20, choice, attr)) {
    case kChoiceFirst:
      StartInPlace(platform, "FS4.EXE");
      return 1;  // only a failed start comes back
    case kChoiceSecond: ShowFarewell(video, "NO you don't", attr); return 0;
    case kChoiceEscape: return 0;
    default: ShowFarewell(video, "EXIT to DOS", attr); return 0;
  }
}

}  // namespace

MenuOutcome MainMenu(Platform& platform, LineEditor& editor, ProgramValues values) {
  for (;;) {
    platform.video.SetBlink(0);
    const int attr = MakeAttr(0, 46);
    DrawPromptWindow(platform.video, 0);
    CenterText(platform.video, 18, "Do you want to EDIT or LOAD ?", attr);
    CenterText(platform.video, 23, " ESCape to QUIT ", attr);
    const int choice = AskChoice(platform, 20, kChoiceEditLoad, attr);
    if (choice == kChoiceFirst || choice == kChoiceSecond) {
      const DialogueResult dialogue = choice == kChoiceFirst
                                          ? EditMemorySettings(platform, editor, values.record)
                                          : LoadScenery(platform, values.record);
      values.record = dialogue.values;
      values.EndStatus = std::max(values.EndStatus, dialogue.end_status);
      RestoreScreen(platform.video, values);
      if (!MayHaveChangedTheRecord(dialogue.outcome)) continue;
      return {kShowPanel, std::move(values)};
    }
    values = DropSavedScreen(std::move(values));
    if (choice == kChoiceRightButton) return {values.EndStatus, std::move(values)};
    const int status = RunPrompt(platform, choice);
    return {std::max(status, values.EndStatus), std::move(values)};
  }
}

}  // namespace keldar
