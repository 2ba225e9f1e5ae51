// The layout of CONFIG.AD1 as keldar knows it, and the record's number rules: how its
// words read, how a value is written, how typed digits and a scenery's size become values.
// A value is a whole number throughout; only the raise rule computes in floating point.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keldar {

// File positions (from 1) of the fields.
inline constexpr long kNamePosition = 1;     // 12 bytes
inline constexpr long kStaticPosition = 23;  // 16-bit words from here on
inline constexpr long kDynamicPosition = 25;
inline constexpr long kObjectsPosition = 27;
inline constexpr int kNameLength = 12;

// A stretch of the record: its first position (from 1) and its length in bytes.
struct RecordSpan {
  long position;
  int length;
};
// The name field; the ten bytes after it, which keldar does not interpret; the three
// memory words as written, four bytes each (23 to 30); and DYNAMIC's word alone.
inline constexpr RecordSpan kNameSpan{kNamePosition, kNameLength};
inline constexpr RecordSpan kBetweenSpan{kNamePosition + kNameLength, 10};
inline constexpr RecordSpan kMemorySpan{kStaticPosition, 8};
inline constexpr RecordSpan kDynamicSpan{kDynamicPosition, 2};

// The values a memory word holds; the write rule keeps every value within them.
inline constexpr long kSmallestWordValue = 1;
inline constexpr long kLargestWordValue = 65536;

// OBJECTS after every load of a scenery.
inline constexpr long kLoadedObjects = 20;

// Typed decimal digits as a value a memory word holds; nothing for no digits, anything but
// digits, or a value outside the range, which the user is asked to correct rather than
// have it wrap or saturate unseen.
std::optional<long> WordValueFromDigits(std::string_view digits);

// Read rule: a little-endian signed word w reads as w when positive, else w + 65,536. A
// byte the file does not have reads as a blank.
long ReadMemoryWord(std::string_view two_bytes);
// Write rule: the four little-endian bytes written for a value at its field, the value
// first pulled into 1..65,536.
std::string MemoryBytes(long value);
// Bytes 23 to 30 as the write rule's three four-byte writes at 23, 25 and 27 leave them,
// in that order: each later write covers the upper half of the one before, so the file
// holds the low words of STATIC and DYNAMIC and the four bytes of OBJECTS.
std::string MemoryWords(long static_memory, long dynamic_memory, long objects_active);
// The name field: the name filled out with blanks and cut to 12 characters.
std::string NameField(std::string_view name);
// Bytes 1 to 30 as a load's writes leave them: the name field at 1, then the memory words
// as MemoryWords gives them, over bytes 13 to 22 as the record held them (between, short
// where the file ended: the writes past its end leave zero bytes in the hole).
std::string SceneryRecordBytes(std::string_view name, std::string_view between, long static_memory,
                               long dynamic_memory, long objects_active);

// Raise rule: a scenery file's size as the value a load writes for it, size + size x 0.1,
// the tenth being the single-precision 0.1 (a hair above one tenth, so 15 gives 17), summed
// in double precision and rounded to the nearest whole number, an exact half to the even
// one. The picker shows the same figure beside each size.
long RaisedSize(long size);

}  // namespace keldar
