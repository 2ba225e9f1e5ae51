// The configuration record: CONFIG.AD1's layout and the two ways of changing it.
//
//   record_format.h  field positions, the read and write rules, the name field
//   edit_memory.h    EditMemorySettings and WriteMemorySettings, the EDIT dialogue
//   load_scenery.h   LoadScenery, the LOAD dialogue
//   record_write.h   WriteRecordField, one field write of either dialogue
#pragma once

#include "record/edit_memory.h"
#include "record/load_scenery.h"
#include "record/record_format.h"
#include "record/record_write.h"
