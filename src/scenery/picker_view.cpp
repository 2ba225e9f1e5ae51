// The picker's list rows and the highlighted scenery's details.
#include "scenery/picker_view.h"

#include <string>

#include "scenery/size_rules.h"
#include "services/core/video.h"

namespace keldar {

namespace {

constexpr int kDetailsWidth = kDetailsLastColumn - kDetailsColumn + 1;

// A size line is cleared to the window's right edge first, so that a shorter line leaves
// nothing of the longer one before it; a line too long for the window (sizes of eight
// digits and more) is cut at its edge, so that the frame stays whole.
void WriteSizeLine(const int& row, const std::string& line, const int& attribute) {
  const int window_attribute = MakeAttrValue(15, 57);
  PrintAt(std::string(kDetailsWidth, ' '), row, kDetailsColumn, window_attribute, 0, 1);
  PrintAt(line.substr(0, kDetailsWidth), row, kDetailsColumn, attribute, 0, 1);
}

std::string SizeLine(const std::string& label, const long& size) {
  return label + std::to_string(size) + "   " + std::to_string(RaisedSize(size)) + "  ";
}

}  // namespace

void DrawPickerList(const PickerListLook& look, const SceneryNameTable& names, const long& first,
                    const int& highlight) {
  for (int i = 1; i <= look.rows; ++i) {
    const long slot = first + i - 1;
    const std::string name =
        slot <= names.Count() ? names.Slot(slot) : std::string(SceneryNameTable::kSlotLength, ' ');
    const int attribute = i == highlight ? look.highlight_attribute : look.row_attribute;
    PrintAt(" " + name + " ", look.top + i - 1, look.left, attribute, look.page, look.no_retrace);
  }
}

void DrawPickerDetails(const SceneryDetails& details) {
  PrintAt(details.text, kDetailsTextRow, kDetailsColumn, MakeAttrValue(11, 57), 0, 1);
  const int size_attribute = MakeAttrValue(15, 57);
  WriteSizeLine(kDetailsStaticRow, SizeLine("STATIC SIZE  = ", details.sizes.static_size),
                size_attribute);
  if (!details.sizes.has_dynamic) {
    WriteSizeLine(kDetailsDynamicRow, "DYNAMIC SIZE = No File       ", MakeAttrValue(1, 57));
    return;
  }
  WriteSizeLine(kDetailsDynamicRow, SizeLine("DYNAMIC SIZE = ", details.sizes.dynamic_size),
                size_attribute);
}

}  // namespace keldar
