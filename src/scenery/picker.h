// Scenery catalogue: what the directory's scenery files need, and which one to load.
//
//   size_survey.h    SurveySceneryFiles, the largest .SC1 and .DY1 sizes at start-up
//   picker.h         PickSceneryFile, the sorted, scrolling list of static sceneries, with
//                    its arguments and its result (picker.cpp holds the picker itself: its
//                    state, moves and loop)
//   scenery_catalogue.h  the sceneries of one read of the directory, in the list's order
//   scenery_listing.h    every scenery with its details, and the files the list leaves out
//   picker_input.h   the picker's commands from keys and the pointer's reports, in order
//   picker_view.h    the list rows and the highlighted scenery's details
//   scenery_files.h  a scenery's text and file sizes, read through the directory
#pragma once

#include <optional>
#include <string>

#include "scenery/scenery_files.h"

namespace keldar {

class Platform;

// A rule that turns a scenery file's size into the figure the details show beside it.
using SizeRule = long (*)(long size);

// PickSceneryFile's arguments by name: the search pattern, a DOS name with wildcards in
// the directory worked on ("*.SC1"); the list's place and colours; its window's frame,
// explode, title and title colour; and the rule of the figure shown beside each size,
// which the caller knows (for LOAD, the value it writes for that size).
struct PickerCall {
  int mouse = 0;
  std::string pattern{};
  int directory_filter = 0;
  int top = 1;
  int left = 1;
  int bottom = 1;
  int frame_style = 2;
  int row_attribute = 0;
  int highlight_attribute = 0;
  int title_colour = -1;
  std::string title{};
  int explode = 0;
  int page = 0;
  int no_retrace = 0;
  SizeRule raised_size = nullptr;
};

// The result of a pick: the chosen DOS name ("" after Escape, a right click or an empty
// list), and the sizes of the scenery highlighted last (nothing when none could be read).

struct PickerResult {
  std::string name;
  std::optional<SceneryFileSizes> sizes;
};

// Lets the user choose one of the files matching the pattern (whose directory bit equals
// directory_filter) from a list of rows top..bottom and columns left..left + 13, showing
// the highlighted scenery's details.
PickerResult PickSceneryFile(Platform& platform, PickerCall call);

}  // namespace keldar
