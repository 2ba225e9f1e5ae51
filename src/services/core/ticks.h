// The clock: time in nanoseconds, and the PC's clock tick, the unit of every wait and
// tone (the BIOS timer ticks 1193182 / 65536 times a second).
#pragma once

#include <cstdint>
#include <limits>

namespace keldar {

inline constexpr double kTicksPerSecond = 18.2065;

// Clock time is counted in nanoseconds from an arbitrary start.
using Nanos = std::int64_t;
// The deadline of a wait that ends only when something arrives.
inline constexpr Nanos kNoDeadline = std::numeric_limits<Nanos>::max();

}  // namespace keldar
