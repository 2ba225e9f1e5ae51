// The PC's clock tick, the unit of every wait and tone: the BIOS timer ticks
// 1193182 / 65536 times a second.
#pragma once

namespace keldar {

inline constexpr double kTicksPerSecond = 18.2065;

}  // namespace keldar
