// A file's size as DOS holds it: a signed 32-bit number.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace keldar::dos {

// The size DOS reports for a host size: at most 2,147,483,647, which a larger file reports;
// 0 for a negative one (a failed look).
inline long DosSize(off_t size) {
  return size < 0 ? 0 : size > INT32_MAX ? INT32_MAX : static_cast<long>(size);
}

}  // namespace keldar::dos
