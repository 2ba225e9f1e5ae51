// Scenery catalogue: what the directory's scenery files need and which one to load.
//
//   size_survey.h     SurveySceneryFiles, the largest .SC1 and .DY1 sizes at start-up
//   picker.h          PickSceneryFile, the sorted, scrolling list of static sceneries
//   picker_raise.h    RaisedSize, a file size plus ten per cent as the record stores it
//   picker_names.h    the picker's name table: search, store, sort, read back
//   picker_draw.h     the list rows and the highlight
//   picker_details.h  the highlighted scenery's text and sizes
//   picker_input.h    one command from keys, buttons and the pointer
//   picker_state.h    what the picker knows while its list is shown
#pragma once

#include "scenery/picker.h"
#include "scenery/picker_raise.h"
#include "scenery/size_survey.h"
