// What the scenery picker knows while its list is shown.
#pragma once

#include <string>
#include <vector>

namespace keldar {

// Bytes of one name slot, and the byte where slot 1 starts: word 0 of the table is unused.
inline constexpr int kSlotLength = 12;
inline constexpr long kSlotBase = 2;

struct PickerState {
  // The caller's arguments the list and details need.
  std::string prefix;
  int mouse = 0;
  int top = 0;
  int left = 0;
  int rows = 0;  // R, list rows
  int row_attribute = 0;
  int highlight_attribute = 0;
  int page = 0;
  int no_retrace = 0;

  // The name table: 12-byte slots from kSlotBase on, grown as names come.
  std::vector<unsigned char> table;
  long count = 0;      // N, names in the table
  long first = 1;      // T, table position of the name on the first list row
  int highlight = 0;   // H, highlighted list row; 0 when the list is empty
  int highlight_row = 0;  // screen row of the highlight when the list was last drawn

  bool first_click_pending = true;
  // Set when the highlighted scenery's .SC1 could not be opened for its details, which
  // then still show another scenery's sizes: such a name may not be chosen.
  bool highlight_unreadable = false;
};

}  // namespace keldar
