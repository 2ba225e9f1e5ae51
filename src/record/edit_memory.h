// The EDIT dialogue: the user types STATIC, DYNAMIC and OBJECTS, and they are written into
// CONFIG.AD1 in place. The outcome reaches the main menu through RecordUnchanged.
#pragma once

namespace keldar {

// Asks for the three values in a small window; writes them when all three were given,
// sets RecordUnchanged to 1 when the user cancels.
void EditMemorySettings();
// Writes StaticMemory, DynamicMemory and ObjectsActive at their fields; sets
// RecordUnchanged to 1 when the record cannot be opened or written.
void WriteMemorySettings();

}  // namespace keldar
