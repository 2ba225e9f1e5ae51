#include "app/main_program.h"

#include <string>

#include "app/discovery.h"
#include "app/main_menu.h"
#include "app/program_values.h"
#include "app/settings_panel.h"
#include "app/text_format.h"
#include "scenery/size_survey.h"
#include "services/input.h"
#include "services/video.h"
#include "winkit/pb_1.h"

namespace keldar {

int RunKeldar(Surface& surface) {
  InstallSurface(surface);
  ResetProgramValues();
  SetInsertState(false);
  try {
    return MainProgram();
  } catch (const SessionEnded& ended) {
    if (ended.Why() == SessionEnded::Reason::ProcessReplaced) return 0;
    throw;
  }
}

int MainProgram() {
  SetBlink(0);
  ClearScreen();
  DrawTitleBar();

  DrawDialogWindow(2, 20, 2, 60, 15, 57, 11);
  CenterText(2, " A&SD Scenery Memory Management ", MakeAttrValue(15, 57));

  if (!DiscoverConfiguration()) return 0;
  SurveySceneryFiles();
  // The panel and the menu take turns until the menu ends the program.
  for (;;) {
    if (!ShowCurrentSettings()) return 0;
    const int status = MainMenu();
    if (status != kShowPanel) return status;
  }
}

void DrawTitleBar() {
  int rows = 0;
  ScreenRows(rows);
  const int lattice = MakeAttrValue(1, 55);
  const std::string crosses(80, static_cast<char>(206));
  for (int r = 1; r <= rows; ++r) PrintAt(crosses, r, 1, lattice, 0, 0);

  const int bar = MakeAttrValue(1, 0);
  PrintAt(std::string(80, ' '), rows, 1, bar, 0, 1);
  const std::string banner =
      std::string("KELDAR ") + static_cast<char>(225) + "eta 1.7  - by Norquil - The Brisko Folks";
  CenterText(rows, banner, bar);
}

}  // namespace keldar
