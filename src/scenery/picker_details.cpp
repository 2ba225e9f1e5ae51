// The details of the highlighted scenery.
#include "scenery/picker_details.h"

#include <string>

#include "app/program_values.h"
#include "scenery/picker_names.h"
#include "scenery/picker_raise.h"
#include "services/dos_files.h"
#include "services/far_strings.h"
#include "services/video.h"

namespace keldar {

namespace {

constexpr long kTextPosition = 43;
constexpr int kTextLength = 30;
constexpr int kDetailsWidth = kDetailsLastColumn - kDetailsColumn + 1;

// A size line is cleared to the window's right edge first, so that a shorter line leaves
// nothing of the longer one before it. The line itself is written whole, even where sizes
// of eight digits carry its last blank onto the frame.
void WriteSizeLine(const int& row, const std::string& line, const int& attribute) {
  const int window_attribute = MakeAttrValue(15, 57);
  PrintAt(std::string(kDetailsWidth, ' '), row, kDetailsColumn, window_attribute, 0, 1);
  PrintAt(line, row, kDetailsColumn, attribute, 0, 1);
}

std::string SizeLine(const std::string& label, const long& size) {
  return label + std::to_string(size) + "   " + std::to_string(RaisedSize(size)) + "  ";
}

}  // namespace

void DrawPickerDetails(PickerState& state) {
  if (state.count == 0) return;
  std::string name;
  TrimmedSlotName(state, state.first + state.highlight - 1, name);
  if (name.empty()) return;
  int start = 0;
  int length = 0;
  FindNthChar(name, ".", 1, start, length);
  const std::string stem = name.substr(static_cast<std::size_t>(start - 1),
                                       static_cast<std::size_t>(length));

  int handle = 0;
  int error = 0;
  FileOpen(state.prefix + stem + ".SC1", 0, 0, handle, error);
  if (error != 0) {
    state.highlight_unreadable = true;
    return;
  }
  state.highlight_unreadable = false;
  long static_size = 0;
  FileSize(handle, static_size);
  FileSeek(handle, kTextPosition);
  std::string text(kTextLength, ' ');
  int count = 0;
  FileRead(handle, text, count, error);
  PrintAt(text, kDetailsTextRow, kDetailsColumn, MakeAttrValue(11, 57), 0, 1);
  FileClose(handle);
  const int size_attribute = MakeAttrValue(15, 57);
  WriteSizeLine(kDetailsStaticRow, SizeLine("STATIC SIZE  = ", static_size), size_attribute);
  StaticMemory = static_cast<float>(static_size);

  FileOpen(state.prefix + stem + ".DY1", 0, 0, handle, error);
  if (error != 0) {
    WriteSizeLine(kDetailsDynamicRow, "DYNAMIC SIZE = No File       ", MakeAttrValue(1, 57));
    DynamicMemory = 0;
    return;
  }
  long dynamic_size = 0;
  FileSize(handle, dynamic_size);
  FileClose(handle);
  WriteSizeLine(kDetailsDynamicRow, SizeLine("DYNAMIC SIZE = ", dynamic_size), size_attribute);
  DynamicMemory = static_cast<float>(dynamic_size);
}

}  // namespace keldar
