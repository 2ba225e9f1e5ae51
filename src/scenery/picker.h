// Scenery catalogue: what the directory's scenery files need, and which one to load.
//
//   size_survey.h    SurveySceneryFiles, the largest .SC1 and .DY1 sizes at start-up
//   picker.h         PickSceneryFile, the sorted, scrolling list of static sceneries
//                    (picker.cpp holds the picker itself: its state, moves and loop)
//   picker_names.h   the picker's name table: search, slots, sort
//   picker_input.h   the picker's commands from keys and the pointer's reports, in order
//   picker_view.h    the list rows and the highlighted scenery's details
//   scenery_files.h  a scenery's text and file sizes
//   size_rules.h     the rounding rule and a size plus ten per cent
#pragma once

#include <string>

#include "scenery/scenery_files.h"

namespace keldar {

// Lets the user choose one of the files matching the pattern (whose directory bit equals
// directory_filter) from a list of rows top..bottom and columns left..left + 13, showing
// the highlighted scenery's details read through prefix. pattern_result comes back as the
// chosen name without trailing blanks, or "" on Escape, a right click or an empty list.
// sizes comes back with the sizes of the scenery highlighted last, unchanged when none
// could be read. explode and title come back as DrawWindow leaves them; the two unused
// arguments keep their places in the call.
void PickSceneryFile(const std::string& prefix, const int& mouse, std::string& pattern_result,
                     const int& directory_filter, const int& top, const int& left,
                     const int& bottom, const int& frame_style, const int& unused_attribute,
                     const int& row_attribute, const int& highlight_attribute,
                     const int& title_colour, std::string& title, int& explode,
                     const int& unused_flag, const int& page, const int& no_retrace,
                     SceneryFileSizes& sizes);

// PickSceneryFile's arguments by name. pattern_result, title and explode come back as the
// positional form hands them back.
struct PickerCall {
  std::string prefix{};
  int mouse = 0;
  std::string pattern_result{};
  int directory_filter = 0;
  int top = 1;
  int left = 1;
  int bottom = 1;
  int frame_style = 2;
  int unused_attribute = 0;
  int row_attribute = 0;
  int highlight_attribute = 0;
  int title_colour = -1;
  std::string title{};
  int explode = 0;
  int unused_flag = 0;
  int page = 0;
  int no_retrace = 0;
};

void PickSceneryFile(PickerCall& call, SceneryFileSizes& sizes);

}  // namespace keldar
