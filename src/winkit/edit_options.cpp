// SetEditOptions, SetEditStart and SetEditCaseTab: the editor's options for the whole run.
#include "winkit/edit_options.h"

#include <string>

#include "winkit/edit_field.h"

namespace keldar {
namespace {

EditOptions options;

}  // namespace

const EditOptions& CurrentEditOptions() { return options; }

void SetEditOptions(const std::string& fill, const int& end_on_other_extended,
                    const int& beep_on_refused, const int& beep_when_full, const int& no_retrace) {
  if (!fill.empty()) options.fill = static_cast<unsigned char>(fill[0]);
  options.end_on_other_extended = end_on_other_extended != 0;
  options.beep_on_refused = beep_on_refused != 0;
  options.beep_when_full = beep_when_full != 0;
  options.no_retrace = no_retrace != 0;
}

void SetEditStart(const int& start_position, const int& end_when_full) {
  options.start_position = start_position;
  options.end_when_full = end_when_full != 0;
}

void SetEditCaseTab(const int& upper_case, const int& tab_ends_edit) {
  options.upper_case = upper_case != 0;
  options.tab_ends_edit = tab_ends_edit != 0;
}

}  // namespace keldar
