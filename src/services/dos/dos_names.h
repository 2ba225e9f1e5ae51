// Private helpers of the DOS file services: 8.3 names and DOS wildcards, and Linux errno
// values as DOS error numbers.
#pragma once

#include <string>
#include <string_view>

namespace keldar::dos {

// The DOS error number for a Linux errno value.
int ErrorFromErrno(int err);

// The part of a caller's name that DOS would see: everything before the first zero byte.
// Nothing is cut at a fixed length: a shortened Linux path would name another file.
std::string_view NameBeforeZero(std::string_view name);

// True when the name (code page 437) is a DOS 8.3 name: 1-8 name characters, optionally a
// dot and 1-3 extension characters; or an extension alone after a leading dot (".SC1").
bool IsValid83(std::string_view name);

// ASCII letters upper-cased (or lower-cased), every other byte kept.
char UpperAscii(char c);
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

// The 11-character blank-padded name and extension fields of a search pattern's last part,
// upper-cased, with "*" turned into "?" up to the end of its field.
std::string PatternFields(std::string_view pattern);
// The same fields of an 8.3 name (or "." and "..").
std::string NameFields(std::string_view name);
// True when the fields of a name match the fields of a pattern ("?" matches any character).
bool FieldsMatch(const std::string& pattern_fields, const std::string& name_fields);

}  // namespace keldar::dos
