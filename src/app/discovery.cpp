#include "app/discovery.h"

#include <string>

#include "record/config_record.h"
#include "services/core/video.h"
#include "services/dos/dos_files.h"
#include "services/sound/speaker.h"
#include "winkit/center_text.h"
#include "winkit/pb_1.h"

namespace keldar {

std::string BuildDirPath() {
  std::string drive = "x";
  CurrentDrive(drive);
  drive += ":";
  std::string buffer(kDirBufferLength, ' ');
  int length = 0;
  CurrentDir(buffer, length);
  return length == 0 ? drive + "\\" : drive + "\\" + buffer.substr(0, length) + "\\";
}

bool DiscoverConfiguration(ProgramValues& values) {
  values.DirPath = BuildDirPath();
  int exists = 0;
  FileExists(ConfigFileName(values.DirPath), exists);
  if (exists == 0) {
    ExplainUnreadableRecord(values.DirPath);
    SoundTone(1600, 1);
    DrawWindow({.top = 10,
                .left = 20,
                .bottom = 12,
                .right = 60,
                .foreground = 15,
                .background = 44,
                .title_colour = 15});
    const int attr = MakeAttrValue(15, 44);
    CenterText(10, " No CONFIG.AD1 file found ", attr);
    CenterText(11, " Are you in the MSFS 4.0 directory? ", attr);
    CenterText(12, " Have you installed A&SD?", attr);
    return false;
  }
  DrawWindow({.top = 7,
              .left = 7,
              .bottom = 12,
              .right = 74,
              .foreground = 15,
              .background = 44,
              .title_colour = 15,
              .title = " Path = " + values.DirPath + " "});
  return true;
}

}  // namespace keldar
