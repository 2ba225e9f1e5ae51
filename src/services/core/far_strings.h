// Fixed-length texts in a caller-owned table of slots, their sort, and small text helpers.
// A table is the caller's byte storage and a base offset into it.
#pragma once

#include <span>
#include <string>

namespace keldar {

using FarBlock = std::span<unsigned char>;

void FarSetString(const FarBlock& block, const long& base, const long& slot,
                  const std::string& text);
void FarGetString(const FarBlock& block, const long& base, const long& slot, std::string& buffer);
void FindNthChar(const std::string& text, const std::string& delimiter, const int& n, int& start,
                 int& length);
void TrimString(std::string& text, const int& mode, int& length);
void TrimSpaces(std::string& text, const int& mode, int& length);
void SortFarRecords(const FarBlock& block, const long& base, const int& record_length,
                    const int& first_column, const int& last_column, const long& count);

}  // namespace keldar
