// The picker's list rows and the highlighted scenery's details.
#include "scenery/picker_view.h"

#include <string>

#include "services/core/video.h"

namespace keldar {

namespace {

constexpr int kDetailsWidth = kDetailsLastColumn - kDetailsColumn + 1;

// A size line is cleared to the window's right edge first, so that a shorter line leaves
// nothing of the longer one before it; a line too long for the window (sizes of eight
// digits and more) is cut at its edge, so that the frame stays whole.
void WriteSizeLine(Video& video, int row, const std::string& line, int attribute) {
  const int window_attribute = MakeAttr(15, 57);
  video.PrintAt(std::string(kDetailsWidth, ' '), row, kDetailsColumn, window_attribute, 0, 1);
  video.PrintAt(line.substr(0, kDetailsWidth), row, kDetailsColumn, attribute, 0, 1);
}

std::string SizeLine(const std::string& label, long size, SizeRule raised_size) {
  return label + std::to_string(size) + "   " + std::to_string(raised_size(size)) + "  ";
}

}  // namespace

void DrawPickerList(Video& video, const PickerListLook& look, const SceneryCatalogue& catalogue,
                    long first, int highlight) {
  for (int i = 1; i <= look.rows; ++i) {
    const long place = first + i - 2;
    std::string row(kListRowWidth, ' ');
    if (place < catalogue.Count()) row.replace(1, kListRowWidth - 2, catalogue.Row(place));
    const int attribute = i == highlight ? look.highlight_attribute : look.row_attribute;
    video.PrintAt(row, look.top + i - 1, look.left, attribute, look.page, look.no_retrace);
  }
}

void DrawPickerDetails(Video& video, const SceneryDetails& details, SizeRule raised_size) {
  video.PrintAt(details.text, kDetailsTextRow, kDetailsColumn, MakeAttr(11, 57), 0, 1);
  const int size_attribute = MakeAttr(15, 57);
  WriteSizeLine(video, kDetailsStaticRow,
                SizeLine("STATIC SIZE  = ", details.sizes.static_size, raised_size),
                size_attribute);
  if (!details.sizes.has_dynamic) {
    WriteSizeLine(video, kDetailsDynamicRow, "DYNAMIC SIZE = No File       ", MakeAttr(1, 57));
    return;
  }
  WriteSizeLine(video, kDetailsDynamicRow,
                SizeLine("DYNAMIC SIZE = ", details.sizes.dynamic_size, raised_size),
                size_attribute);
}

}  // namespace keldar
