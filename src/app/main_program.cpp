#include "app/main_program.h"

#include <string>

#include "app/discovery.h"
#include "app/main_menu.h"
#include "app/program_values.h"
#include "app/settings_panel.h"
#include "scenery/size_survey.h"
#include "services/core/input.h"
#include "services/core/video.h"
#include "winkit/center_text.h"
#include "winkit/pb_1.h"

namespace keldar {

namespace {

// The survey's two sizes: as text for the panel, and as the first STATIC and DYNAMIC.
void TakeSurvey(ProgramValues& values) {
  const SurveyResult survey = SurveySceneryFiles(values.DirPath);
  values.LargestStaticText = std::to_string(survey.largest_static);
  values.LargestDynamicText = std::to_string(survey.largest_dynamic);
  values.record.StaticMemory = static_cast<float>(survey.largest_static);
  values.record.DynamicMemory = static_cast<float>(survey.largest_dynamic);
}

}  // namespace

int RunKeldar(Surface& surface) {
  InstallSurface(surface);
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

  DrawWindow({.top = 2,
              .left = 20,
              .bottom = 2,
              .right = 60,
              .foreground = 15,
              .background = 57,
              .title_colour = 11});
  CenterText(2, " A&SD Scenery Memory Management ", MakeAttrValue(15, 57));

  ProgramValues values;
  if (!DiscoverConfiguration(values)) return 0;
  TakeSurvey(values);
  // The panel and the menu take turns until the menu ends the program.
  for (;;) {
    if (!ShowCurrentSettings(values)) return 0;
    const int status = MainMenu(values);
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
