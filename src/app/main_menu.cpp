#include "app/main_menu.h"

#include <string>
#include <vector>

#include "app/settings_panel.h"
#include "record/edit_memory.h"
#include "record/load_scenery.h"
#include "services/core/program_start.h"
#include "services/core/video.h"
#include "winkit/ask_choice.h"
#include "winkit/center_text.h"
#include "winkit/pb_1.h"

namespace keldar {
namespace {

// The menu and the run prompt share one window; only the frame's colour differs.
void DrawPromptWindow(int foreground) {
  DrawWindow({.top = 18,
              .left = 20,
              .bottom = 22,
              .right = 60,
              .foreground = foreground,
              .background = 46,
              .title_colour = 0});
}

void DropSavedScreen(ProgramValues& values) { std::vector<Cell>().swap(values.SavedScreen); }

void ShowFarewell(const std::string& message, int attr) {
  CenterText(18, std::string(40, ' '), attr);
  CenterText(18, message, attr);
}

int RunPrompt(ProgramValues& values, int choice) {
  DropSavedScreen(values);
  const int attr = MakeAttrValue(0, 46);
  DrawPromptWindow(15);
  CenterText(18, "Do you want to RUN Flight Simulator ?", attr);
  // After an unlisted key at the menu the prompt must not show EDIT and LOAD again; an
  // unlisted key here then ends at once, as after Escape.
  if (choice == kChoiceEditLoad) choice = kChoiceEscape;
  AskChoice(20, choice, attr);
  switch (choice) {
    case kChoiceFirst:
      StartInPlace(values.DirPath + "FS4.EXE" + '\0');
      return 1;  // only a failed start comes back
    case kChoiceSecond: ShowFarewell("NO you don't", attr); return 0;
    case kChoiceEscape: return 0;
    default: ShowFarewell("EXIT to DOS", attr); return 0;
  }
}

}  // namespace

int MainMenu(ProgramValues& values) {
  for (;;) {
    values.RecordUnchanged = 0;
    SetBlink(0);
    const int attr = MakeAttrValue(0, 46);
    DrawPromptWindow(0);
    CenterText(18, "Do you want to EDIT or LOAD ?", attr);
    CenterText(23, " ESCape to QUIT ", attr);
    int choice = kChoiceEditLoad;
    AskChoice(20, choice, attr);
    if (choice == kChoiceFirst || choice == kChoiceSecond) {
      if (choice == kChoiceFirst) {
        EditMemorySettings(values.DirPath, values.record, values.RecordUnchanged);
      } else {
        LoadScenery(values.DirPath, values.record, values.RecordUnchanged);
      }
      RestoreScreen(values);
      if (values.RecordUnchanged == 1) continue;
      return kShowPanel;
    }
    if (choice == kChoiceRightButton) {
      DropSavedScreen(values);
      return 0;
    }
    return RunPrompt(values, choice);
  }
}

}  // namespace keldar
