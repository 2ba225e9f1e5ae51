// Fixed-length texts in a caller-owned table of slots, their sort, and small text helpers.
// A table is the caller's byte storage and a base offset into it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace keldar {

using FarBlock = std::span<unsigned char>;
using ConstFarBlock = std::span<const unsigned char>;

// Copies all of the text's characters into the slot; the slot length is the text's length.
void FarSetString(FarBlock block, long base, long slot, std::string_view text);
// The slot's characters, slot_length of them.
std::string FarGetString(ConstFarBlock block, long base, long slot, std::size_t slot_length);

// A field of a text: its start (from 1) and its length.
struct TextField {
  int start = 0;
  int length = 0;
  bool operator==(const TextField&) const = default;
};
// The n-th field of the text between delimiter characters (only the low byte of n counts,
// 0 standing for 256). An empty delimiter gives length -1, and start 0 names no field.
TextField FindNthChar(std::string_view text, std::string_view delimiter, int n);

// A text trimmed in place: the string keeps its length, and its first `length` characters
// are the trimmed text; after a left trim the characters past them are the old tail.
struct Trimmed {
  std::string text;
  int length = 0;
  bool operator==(const Trimmed&) const = default;
};
// Trims characters 0-32 from the left (mode bit value 1) and/or the right (bit value 2).
Trimmed TrimString(std::string text, int mode);
// The same, with only the space (32) counting as blank.
Trimmed TrimSpaces(std::string text, int mode);

void SortFarRecords(FarBlock block, long base, int record_length, int first_column, int last_column,
                    long count);

}  // namespace keldar
