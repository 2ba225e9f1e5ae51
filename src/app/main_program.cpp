#include "app/main_program.h"

#include <optional>
#include <string>
#include <utility>

#include "app/discovery.h"
#include "app/main_menu.h"
#include "app/program_values.h"
#include "app/settings_panel.h"
#include "scenery/size_survey.h"
#include "services/core/session_end.h"
#include "services/platform.h"
#include "winkit/center_text.h"
#include "winkit/edit_field.h"
#include "winkit/pb_1.h"
#include "winkit/read_count.h"

namespace keldar {

namespace {

// Surveys the scenery files. A long survey shows its count in the path window.
SurveyResult Survey(Platform& platform) {
  const ReadCount count(platform, SurveyCountPlace());
  return SurveySceneryFiles(platform.dos);
}

// Puts the survey's two sizes into the values: as text for the panel, and as the first
// STATIC and DYNAMIC.
ProgramValues WithSurvey(const SurveyResult& survey, ProgramValues values) {
  values.LargestStaticText = std::to_string(survey.largest_static);
  values.LargestDynamicText = std::to_string(survey.largest_dynamic);
  values.record.StaticMemory = survey.largest_static;
  values.record.DynamicMemory = survey.largest_dynamic;
  return values;
}

}  // namespace

int RunKeldar(Platform& platform) {
  platform.input.SetInsertState(false);
  try {
    return MainProgram(platform);
  } catch (const SessionEnded& ended) {
    // The simulator's start ends the session by this exception, which here counts as success; any
    // other reason is rethrown for the caller to handle.
    if (ended.Why() == SessionEnded::Reason::ProcessReplaced) return 0;
    throw;
  }
}

int RunKeldar(Surface& surface) {
  Platform platform(surface);
  return RunKeldar(platform);
}

int MainProgram(Platform& platform) {
  Video& video = platform.video;
  video.SetBlink(0);
  video.ClearScreen();
  DrawTitleBar(video);

  DrawWindow(video, {.top = 2,
                     .left = 20,
                     .bottom = 2,
                     .right = 60,
                     .foreground = 15,
                     .background = 57,
                     .title_colour = 11});
  CenterText(video, 2, " A&SD Scenery Memory Management ", MakeAttr(15, 57));

  if (!DiscoverConfiguration(platform)) return 0;
  ProgramValues values = WithSurvey(Survey(platform), ProgramValues());
  // One line editor for the run: its options stay from one EDIT to the next.
  LineEditor editor(platform);
  // The panel and the menu take turns until the menu ends the program.
  for (;;) {
    const int end_status = values.EndStatus;
    std::optional<ProgramValues> shown = ShowCurrentSettings(platform, std::move(values));
    if (!shown) return end_status;
    MenuOutcome outcome = MainMenu(platform, editor, std::move(*shown));
    if (outcome.status != kShowPanel) return outcome.status;
    values = std::move(outcome.values);
  }
}

void DrawTitleBar(Video& video) {
  const int rows = video.ScreenRows();
  const int lattice = MakeAttr(1, 55);
  const std::string crosses(80, static_cast<char>(206));
  for (int r = 1; r <= rows; ++r) video.PrintAt(crosses, r, 1, lattice, 0, 0);

  const int bar = MakeAttr(1, 0);
  // Printed after the lattice, which covers the last row as well and would otherwise hide the bar.
  video.PrintAt(std::string(80, ' '), rows, 1, bar, 0, 1);
  const std::string banner =
      std::string("KELDAR ") + static_cast<char>(225) + "eta 1.7  - by Norquil - The Brisko Folks";
  CenterText(video, rows, banner, bar);
}

}  // namespace keldar
