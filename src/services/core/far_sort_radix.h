// SortFarRecords' way with tables of 12-byte records keyed on the whole record, as the
// tables of DOS names in a directory's index are (dos/dos_index.h): the same order (every byte a
// signed 8-bit number, the first byte first), in time that grows with the table rather than with
// its logarithm as well. Records with equal keys are the same bytes, so no order among them can
// show.
#pragma once

#include <cstddef>

namespace keldar {

inline constexpr std::size_t kRadixRecordLength = 12;

// Sorts the count records of 12 bytes that begin at records.
void SortTwelveByteRecords(unsigned char* records, std::size_t count);
// Sorts count rows of 12 bytes, host names in code page 437 padded with blanks, by the DOS
// names they stand for: in the same order as the records above would sort if each ASCII
// letter were upper case; rows of one DOS name by their own bytes, the one with the fewest
// lower-case letters where they first differ first (the first in byte order).
void SortDosNameRows(unsigned char* rows, std::size_t count);

}  // namespace keldar
