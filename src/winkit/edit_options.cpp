// SetEditOptions, SetEditStart and SetEditCaseTab: the line editor's options, kept for as
// long as the editor lives.
#include "winkit/edit_options.h"

#include <string_view>

#include "winkit/edit_field.h"

namespace keldar {

void LineEditor::SetEditOptions(std::string_view fill, int end_on_other_extended,
                                int beep_on_refused, int beep_when_full, int no_retrace) {
  // An empty fill keeps the one set before; of a longer one only the first character counts. The
  // four flags below are replaced on each call.
  if (!fill.empty()) options_.fill = static_cast<unsigned char>(fill[0]);
  options_.end_on_other_extended = end_on_other_extended != 0;
  options_.beep_on_refused = beep_on_refused != 0;
  options_.beep_when_full = beep_when_full != 0;
  options_.no_retrace = no_retrace != 0;
}

void LineEditor::SetEditStart(int start_position, int end_when_full) {
  // Stored unchecked, since the valid range depends on the field: each edit brings it within its
  // own used length.
  options_.start_position = start_position;
  options_.end_when_full = end_when_full != 0;
}

void LineEditor::SetEditCaseTab(int upper_case, int tab_ends_edit) {
  options_.upper_case = upper_case != 0;
  // Governs both the Tab character and the extended key with Tab's scan code, which ends the edit
  // with the negated code.
  options_.tab_ends_edit = tab_ends_edit != 0;
}

}  // namespace keldar
