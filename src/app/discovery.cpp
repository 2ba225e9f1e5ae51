/*
 * Tests for the configuration file and draws an error panel or the path window by the result. On
 * success the path window is up before the survey starts, and the survey's counter gets its place
 * from here. Window and counter place come from the same constants, so they move together.
 */
#include "app/discovery.h"

#include <optional>
#include <string>

#include "app/record_hint.h"
#include "record/config_record.h"
#include "record/tones.h"
#include "services/platform.h"
#include "winkit/center_text.h"
#include "winkit/pb_1.h"

namespace keldar {

namespace {

// The path window's interior and colours.
constexpr struct {
  int top = 7, left = 7, bottom = 12, right = 74, foreground = 15, background = 44;
} kPathWindow;

}  // namespace

bool DiscoverConfiguration(Platform& platform) {
  // Zero means the file was found; any other result takes the error branch.
  if (platform.dos.FileExists(kConfigFileName) != 0) {
    // The panel cannot say which directory was searched or where to look instead, so a
    // line after the screen does.

    std::optional<std::string> report = UnreadableRecordReport(platform);
    // The search of the directories below runs only when there is no unreadable-record report.
    platform.surface.ReportAtEnd(report ? std::move(*report) : MissingRecordReport(platform));
    platform.speaker.SoundTone(kNoRecordTone);
    Video& video = platform.video;
    DrawWindow(video, {.top = 10,
                       .left = 20,
                       .bottom = 12,
                       .right = 60,
                       .foreground = 15,
                       .background = 44,
                       .title_colour = 15});
    const int attr = MakeAttr(15, 44);
    // Rows 10 and 12 are the window's own top and bottom rows, so the texts must come after
    // DrawWindow.
    CenterText(video, 10, " No CONFIG.AD1 file found ", attr);
    CenterText(video, 11, " Are you in the MSFS 4.0 directory? ", attr);
    CenterText(video, 12, " Have you installed A&SD?", attr);
    // MainProgram then returns 0 without surveying.
    return false;
  }
  DrawWindow(platform.video, {.top = kPathWindow.top,
                              .left = kPathWindow.left,
                              .bottom = kPathWindow.bottom,
                              .right = kPathWindow.right,
                              .foreground = kPathWindow.foreground,
                              .background = kPathWindow.background,
                              .title_colour = 15,
                              .title = " Path = " + platform.directory.DosPath() + " "});
  return true;
}

CountPlace SurveyCountPlace() {
  // The added 1 rounds the middle down the screen: (7 + 12 + 1) / 2 gives row 10.
  return {.row = (kPathWindow.top + kPathWindow.bottom + 1) / 2,
          .left = kPathWindow.left,
          .right = kPathWindow.right,
          .attribute = MakeAttr(kPathWindow.foreground, kPathWindow.background)};
}

}  // namespace keldar
