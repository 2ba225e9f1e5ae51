// The values that stand for the record in memory while the program runs.
#pragma once

namespace keldar {

struct RecordValues {
  // The STATIC, DYNAMIC and OBJECTS values the next write of the record writes.
  float StaticMemory = 0;
  float DynamicMemory = 0;
  float ObjectsActive = 0;
  // DYNAMIC as the last read of the record found it.
  float CurrentDynamic = 0;
};

}  // namespace keldar
