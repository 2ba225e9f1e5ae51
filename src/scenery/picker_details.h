// The details of the highlighted scenery, inside the load's window: 30 characters of its
// static file's text on row 11, the static and dynamic sizes with their raised values on
// rows 12 and 13. They also set StaticMemory and DynamicMemory.
#pragma once

#include "scenery/picker_state.h"

namespace keldar {

// Fixed places of the details.
inline constexpr int kDetailsTextRow = 11;
inline constexpr int kDetailsStaticRow = 12;
inline constexpr int kDetailsDynamicRow = 13;
inline constexpr int kDetailsColumn = 11;
inline constexpr int kDetailsLastColumn = 44;

void DrawPickerDetails(PickerState& state);

}  // namespace keldar
