#include "app/main_menu.h"

#include <string>
#include <vector>

#include "app/program_values.h"
#include "app/settings_panel.h"
#include "app/text_format.h"
#include "record/edit_memory.h"
#include "record/load_scenery.h"
#include "services/program_start.h"
#include "services/video.h"
#include "winkit/ask_choice.h"
#include "winkit/pb_1.h"

namespace keldar {
namespace {

void DrawPromptWindow(int foreground) { DrawDialogWindow(18, 20, 22, 60, foreground, 46, 0); }

void DropSavedScreen() { std::vector<Cell>().swap(SavedScreen); }

void ShowFarewell(const std::string& message, int attr) {
  CenterText(18, std::string(40, ' '), attr);
  CenterText(18, message, attr);
}

int RunPrompt(int choice) {
  DropSavedScreen();
  const int attr = MakeAttrValue(0, 46);
  DrawPromptWindow(15);
  CenterText(18, "Do you want to RUN Flight Simulator ?", attr);
  // After an unlisted key at the menu the prompt must not show EDIT and LOAD again; an
  // unlisted key here then ends at once, as after Escape.
  if (choice == -2) choice = 27;
  AskChoice(20, choice, attr);
  switch (choice) {
    case 1:
      StartInPlace(DirPath + "FS4.EXE" + '\0');
      return 1;  // only a failed start comes back
    case 2:
      ShowFarewell("NO you don't", attr);
      return 0;
    case 27:
      return 0;
    default:
      ShowFarewell("EXIT to DOS", attr);
      return 0;
  }
}

}  // namespace

int MainMenu() {
  for (;;) {
    RecordUnchanged = 0;
    SetBlink(0);
    const int attr = MakeAttrValue(0, 46);
    DrawPromptWindow(0);
    CenterText(18, "Do you want to EDIT or LOAD ?", attr);
    CenterText(23, " ESCape to QUIT ", attr);
    int choice = -2;
    AskChoice(20, choice, attr);
    if (choice == 1 || choice == 2) {
      if (choice == 1) EditMemorySettings();
      else LoadScenery();
      RestoreScreen();
      if (RecordUnchanged == 1) continue;
      return kShowPanel;
    }
    if (choice == 0) {
      DropSavedScreen();
      return 0;
    }
    return RunPrompt(choice);
  }
}

}  // namespace keldar
