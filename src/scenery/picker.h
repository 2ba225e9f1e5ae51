// PickSceneryFile: lets the user choose one static scenery file from a sorted, scrolling
// list, showing the highlighted scenery's text and file sizes beside it.
#pragma once

#include <string>

namespace keldar {

// Lists the files matching the pattern (whose directory bit equals directory_filter) in a
// window of rows top..bottom and columns left..left + 13, and returns in pattern_result the
// chosen name without trailing blanks, or "" on Escape, a right click or an empty list.
// StaticMemory and DynamicMemory are left holding the sizes of the scenery highlighted last.
// explode and title come back as DrawWindow leaves them; the two unused arguments keep
// their places in the call.
void PickSceneryFile(const std::string& prefix, const int& mouse, std::string& pattern_result,
                     const int& directory_filter, const int& top, const int& left,
                     const int& bottom, const int& frame_style, const int& unused_attribute,
                     const int& row_attribute, const int& highlight_attribute,
                     const int& title_colour, std::string& title, int& explode,
                     const int& unused_flag, const int& page, const int& no_retrace);

}  // namespace keldar
