// What the picker shows: its list rows, the highlighted one in its own attribute, and the
// highlighted scenery's details inside the load's window: 30 characters of its static
// file's text on row 11, the static and dynamic sizes with their raised values on rows 12
// and 13.
#pragma once

#include "scenery/picker.h"
#include "scenery/scenery_catalogue.h"
#include "scenery/scenery_files.h"

namespace keldar {

class Video;

// The list's place and colours, as the picker's caller gives them.
struct PickerListLook {
  int top = 0;
  int left = 0;
  int rows = 0;  // R
  int row_attribute = 0;
  int highlight_attribute = 0;
  int page = 0;
  int no_retrace = 0;
};

// A list row: a blank, a catalogue row (a DOS name blank-padded to 12 characters), a
// blank.
inline constexpr int kListRowWidth = 14;

// Fixed places of the details.
inline constexpr int kDetailsTextRow = 11;
inline constexpr int kDetailsStaticRow = 12;
inline constexpr int kDetailsDynamicRow = 13;
inline constexpr int kDetailsColumn = 11;
inline constexpr int kDetailsLastColumn = 44;

// Writes each list row i from 1 to R: a blank, the 12-character row of the catalogue's
// entry first + i - 1 (first counting from 1; blanks past the last entry) and a blank, row
// highlight in the highlight attribute.
void DrawPickerList(Video& video, const PickerListLook& look, const SceneryCatalogue& catalogue,
                    long first, int highlight);

// Writes the scenery's text and its two size lines, each size with the figure that
// raised_size makes of it.
void DrawPickerDetails(Video& video, const SceneryDetails& details, SizeRule raised_size);

}  // namespace keldar
