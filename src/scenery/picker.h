// Scenery catalogue: what the directory's scenery files need, and which one to load.
//
//   size_survey.h    SurveySceneryFiles, the largest .SC1 and .DY1 sizes at start-up
//   picker.h         PickSceneryFile, the sorted, scrolling list of static sceneries, with
//                    its arguments and its result (picker.cpp holds the picker itself: its
//                    state, moves and loop)
//   picker_names.h   the picker's name table: search, slots, sort
//   picker_input.h   the picker's commands from keys and the pointer's reports, in order
//   picker_view.h    the list rows and the highlighted scenery's details
//   scenery_files.h  a scenery's text and file sizes
//   size_rules.h     the rounding rule and a size plus ten per cent
#pragma once

#include <optional>
#include <string>

#include "scenery/scenery_files.h"

namespace keldar {

class Platform;

// PickSceneryFile's arguments by name. pattern_result is the search pattern going in.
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

// What comes back of a pick: the chosen name without trailing blanks, or "" on Escape, a
// right click or an empty list; title and explode as the list window's DrawWindow left
// them; and the sizes of the scenery highlighted last, nothing when none could be read.
struct PickerResult {
  std::string pattern_result;
  std::string title;
  int explode = 0;
  std::optional<SceneryFileSizes> sizes;
};

// Lets the user choose one of the files matching the pattern (whose directory bit equals
// directory_filter) from a list of rows top..bottom and columns left..left + 13, showing
// the highlighted scenery's details read through prefix.
PickerResult PickSceneryFile(Platform& platform, PickerCall call);

}  // namespace keldar
