// The line-input field editor: one fixed-width field edited in place, with insert and
// overwrite, word moves, WordStar keys and a filter on the characters accepted. Its options
// are kept from one edit to the next for as long as the editor lives: one editor serves a
// whole run.
#pragma once

#include <string>
#include <string_view>

#include "winkit/edit_options.h"

namespace keldar {

class Platform;

// How an edit ended: the caller's text as the edit left it (the characters from
// used_length on keep what they held), the used length, and the key that ended it (13
// Enter, 27 Escape, 9 Tab, 0 a full field ending the edit, minus the scan code of an
// extended key).
struct EditResult {
  std::string text;
  int used_length = 0;
  int exit_key = 0;
  bool operator==(const EditResult&) const = default;
};

// How a template edit ended: as EditResult, and also the input cells in order, written
// into the caller's output.

struct TemplateEditResult {
  std::string text;
  int used_length = 0;
  std::string output;
  int exit_key = 0;
  bool operator==(const TemplateEditResult&) const = default;
};

class LineEditor {
 public:
  explicit LineEditor(Platform& platform) : platform_(platform) {}

  void SetEditOptions(std::string_view fill, int end_on_other_extended, int beep_on_refused,
                      int beep_when_full, int no_retrace);
  void SetEditStart(int start_position, int end_when_full);
  void SetEditCaseTab(int upper_case, int tab_ends_edit);

  // Edits text in place where the cursor stands, every character of it an input cell.
  EditResult EditField(std::string text, int used_length, int allowed_classes, int must_fill,
                       int attribute);
  // Edits the input cells of a template (a blank or "#" marks one, anything else is a
  // literal drawn in literal_attribute).
  TemplateEditResult EditTemplateField(std::string text, int used_length,
                                       std::string_view template_text, std::string output,
                                       int allowed_classes, int must_fill, int literal_attribute,
                                       int attribute);

 private:
  Platform& platform_;
  EditOptions options_;
};

}  // namespace keldar
