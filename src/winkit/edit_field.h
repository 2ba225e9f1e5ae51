// The line-input field editor: one fixed-width field edited in place, with insert and
// overwrite, word moves, WordStar keys and a filter on the characters accepted.
#pragma once

#include <string>

namespace keldar {

void SetEditOptions(const std::string& fill, const int& end_on_other_extended,
                    const int& beep_on_refused, const int& beep_when_full, const int& no_retrace);
void SetEditStart(const int& start_position, const int& end_when_full);
void SetEditCaseTab(const int& upper_case, const int& tab_ends_edit);
void EditField(std::string& text, int& used_length, const int& allowed_classes,
               const int& must_fill, const int& attribute, int& exit_key);
void EditTemplateField(std::string& text, int& used_length, const std::string& template_text,
                       std::string& output, const int& allowed_classes, const int& must_fill,
                       const int& literal_attribute, const int& attribute, int& exit_key);

}  // namespace keldar
