// The sort of the picker's name table: its 12-byte slots in place, in the order
// SortFarRecords gives them (every byte a signed 8-bit number, the first byte first), in
// time that grows with the table rather than with its logarithm as well.
#pragma once

#include <cstddef>

namespace keldar {

inline constexpr std::size_t kSortedSlotLength = 12;

// Sorts the count slots of 12 bytes that begin at slots.
void SortNameSlots(unsigned char* slots, std::size_t count);

}  // namespace keldar
