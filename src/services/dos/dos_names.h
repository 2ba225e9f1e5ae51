// Helpers of the DOS file services: 8.3 names, DOS wildcards, and the host names that DOS
// names stand for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keldar::dos {

// The part of a caller's name that DOS would see: everything before the first zero byte.
// Nothing is cut at a fixed length: a shortened Linux path would name another file.
std::string_view NameBeforeZero(std::string_view name);

// True when the name (code page 437) is a DOS 8.3 name: 1-8 name characters, optionally a
// dot and 1-3 extension characters; or an extension alone after a leading dot (".SC1").
bool IsValid83(std::string_view name);

// ASCII letters upper-cased, every other byte kept. Inline: every name listed or looked
// up goes through it byte by byte.
inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
std::string AsciiUpper(std::string_view text);

// The 11-character blank-padded name and extension fields of a search pattern's last part,
// upper-cased, with "*" turned into "?" up to the end of its field.
std::string PatternFields(std::string_view pattern);
// The same fields of an 8.3 name (or "." and "..").
std::string NameFields(std::string_view name);
// True when the fields of a name match the fields of a pattern ("?" matches any character).
bool FieldsMatch(const std::string& pattern_fields, const std::string& name_fields);

// The same fields held in place, for matching a directory's entries without making a string
// of each.
using FieldBytes = std::array<char, 11>;
FieldBytes PatternFieldBytes(std::string_view pattern);
// The fields of a name (code page 437) when it is a valid 8.3 name, "." or "..", made in one
// pass over its bytes; nothing for any other name.
std::optional<FieldBytes> FieldBytesOf83(std::string_view name);
bool FieldsMatch(const FieldBytes& pattern, const FieldBytes& name);

// True when the text holds a lower-case ASCII letter: a host name without one is the
// upper-case form of its DOS name.
bool HasLowerAscii(std::string_view text);

// What one look at the bytes of a host name tells a search. For an ASCII name that is a
// valid 8.3 name (or "." or ".."): its fields and its DOS name (the name upper-cased), and
// which cases of letters it holds. A name with other bytes is only marked as such: its code
// page 437 form decides.
struct HostNameScan {
  enum class Kind { Invalid, Valid, NotAscii };
  Kind kind = Kind::Invalid;
  FieldBytes fields{};
  std::array<char, 12> name{};  // the first `length` bytes
  std::size_t length = 0;
  bool lower = false;
  bool upper = false;
  std::string_view Name() const { return {name.data(), length}; }
};
HostNameScan ScanHostName(std::string_view host);

// A DOS name blank-padded to 12 characters: a row of the picker's list, and the key that
// DOS names sort by.
inline constexpr std::size_t kPaddedNameLength = 12;
using PaddedName = std::array<char, kPaddedNameLength>;
// name: at most 12 characters.
PaddedName PadName(std::string_view name);
// The padded name without its blanks.
std::string_view UnpaddedName(const PaddedName& name);

// Which characters of a host name (in code page 437) are lower-case ASCII letters: bit 11
// for the first, bit 10 for the second and so on. Of host names that differ only in case,
// the one with the smaller mask comes first in byte order; upper case throughout is 0.
std::uint16_t LowerCaseMask(std::string_view name);
// The host name whose DOS name is dos_name and whose lower-case letters the mask gives, in
// UTF-8 as the file system holds it.
std::string HostNameOf(std::string_view dos_name, std::uint16_t lower_case);

}  // namespace keldar::dos
