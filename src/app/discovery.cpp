/*
 * Builds the path prefix from the current DOS drive and directory, then tests whether the
 * configuration file can be found under it. The prefix is returned only after a successful test,
 * with the path window drawn; otherwise the error panel is drawn and the caller gets nullopt.
 */
#include "app/discovery.h"

#include <string>

#include "record/config_record.h"
#include "record/tones.h"
#include "services/platform.h"
#include "winkit/center_text.h"
#include "winkit/pb_1.h"

namespace keldar {

std::string BuildDirPath(DosFiles& dos) {
  const std::string drive = dos.CurrentDrive("x") + ":";
  const std::string dir = dos.CurrentDir(kDirBufferLength);
  // The root has an empty directory name and must not get two backslashes: drive C gives "C:\"
  // there, and "C:\FS4\" in the directory FS4.
  return dir.empty() ? drive + "\\" : drive + "\\" + dir + "\\";
}

std::optional<std::string> DiscoverConfiguration(Platform& platform) {
  const std::string dir_path = BuildDirPath(platform.dos);
  if (platform.dos.FileExists(ConfigFileName(dir_path)) == 0) {
    // The reason, when there is one, goes to the surface apart from the panel, whose text is the
    // same for every cause.
    if (std::optional<std::string> report = UnreadableRecordReport(platform, dir_path)) {
      platform.surface.ReportAtEnd(std::move(*report));
    }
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
    CenterText(video, 10, " No CONFIG.AD1 file found ", attr);
    CenterText(video, 11, " Are you in the MSFS 4.0 directory? ", attr);
    CenterText(video, 12, " Have you installed A&SD?", attr);
    return std::nullopt;
  }
  DrawWindow(platform.video, {.top = 7,
                              .left = 7,
                              .bottom = 12,
                              .right = 74,
                              .foreground = 15,
                              .background = 44,
                              .title_colour = 15,
                              .title = " Path = " + dir_path + " "});
  return dir_path;
}

}  // namespace keldar
