// The picker's list rows and the highlighted scenery's details.
#include "scenery/picker_view.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "services/core/video.h"

namespace keldar {

namespace {

constexpr int kDetailsWidth = kDetailsLastColumn - kDetailsColumn + 1;

// A size line is written with the window's attribute in the rest of the row to its right
// edge, so that a shorter line leaves nothing of the longer one before it; a line too long
// for the window (sizes of eight digits and more) is cut at its edge, so that the frame
// stays whole.
void WriteSizeLine(Video& video, int row, std::string_view line, int attribute) {
  static constexpr std::array<char, kDetailsWidth> kBlanks = [] {
    std::array<char, kDetailsWidth> blanks{};
    blanks.fill(' ');
    return blanks;
  }();
  const std::string_view shown = line.substr(0, kDetailsWidth);
  const int width = static_cast<int>(shown.size());
  video.PrintAt(shown, row, kDetailsColumn, attribute, 0, 1);
  video.PrintAt(std::string_view(kBlanks.data(), kDetailsWidth - shown.size()), row,
                kDetailsColumn + width, MakeAttr(15, 57), 0, 1);
}

// A size line, made on the stack: the label, the size, three blanks, the raised size and
// two blanks.
class SizeLine {
 public:
  SizeLine(std::string_view label, long size, SizeRule raised_size) {
    Add(label);
    Add(size);
    Add("   ");
    Add(raised_size(size));
    Add("  ");
  }
  std::string_view View() const { return {bytes_.data(), size_}; }

 private:
  void Add(std::string_view text) {
    std::memcpy(bytes_.data() + size_, text.data(), text.size());
    size_ += text.size();
  }
  void Add(long number) {
    char* const at = bytes_.data() + size_;
    size_ +=
        static_cast<std::size_t>(std::to_chars(at, bytes_.data() + bytes_.size(), number).ptr - at);
  }

  // The longest label (15), two numbers of 20 characters at most and five blanks.
  std::array<char, 64> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace

void DrawPickerList(Video& video, const PickerListLook& look, const SceneryCatalogue& catalogue,
                    long first, int highlight) {
  for (int i = 1; i <= look.rows; ++i) {
    const long place = first + i - 2;
    std::array<char, kListRowWidth> row;
    row.fill(' ');
    if (place < catalogue.Count()) {
      const std::string name = catalogue.Row(place);
      std::memcpy(row.data() + 1, name.data(),
                  std::min<std::size_t>(name.size(), kListRowWidth - 2));
    }
    const int attribute = i == highlight ? look.highlight_attribute : look.row_attribute;
    video.PrintAt({row.data(), row.size()}, look.top + i - 1, look.left, attribute, look.page,
                  look.no_retrace);
  }
}

void DrawPickerDetails(Video& video, const SceneryDetails& details, SizeRule raised_size) {
  video.PrintAt(details.text, kDetailsTextRow, kDetailsColumn, MakeAttr(11, 57), 0, 1);
  const int size_attribute = MakeAttr(15, 57);
  WriteSizeLine(video, kDetailsStaticRow,
                SizeLine("STATIC SIZE  = ", details.sizes.static_size, raised_size).View(),
                size_attribute);
  if (!details.sizes.has_dynamic) {
    WriteSizeLine(video, kDetailsDynamicRow, "DYNAMIC SIZE = No File       ", MakeAttr(1, 57));
    return;
  }
  WriteSizeLine(video, kDetailsDynamicRow,
                SizeLine("DYNAMIC SIZE = ", details.sizes.dynamic_size, raised_size).View(),
                size_attribute);
}

}  // namespace keldar
