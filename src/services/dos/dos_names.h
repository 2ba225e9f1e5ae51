// Private helpers of the DOS file services: DOS names to host paths, 8.3 names and DOS
// wildcards, and Linux errno values as DOS error numbers.
#pragma once

#include <string>
#include <string_view>

#include "services/dos/dos_files.h"

namespace keldar::dos {

// The DOS error number for a Linux errno value.
int ErrorFromErrno(int err);

// The part of a caller's name that DOS would see: everything before the first zero byte.
// Nothing is cut at a fixed length: a shortened Linux path would name another file.
std::string_view NameBeforeZero(const std::string& name);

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

// Resolves a DOS name (code page 437, already cut at its zero byte) to a host path; a name
// beginning with the held start directory's rendering begins in that directory. Returns 0, or 2
// when only the final part is missing (then `host` holds where that part would be, for creating
// it), 3 for a missing directory on the way or a name too long for the platform, 15 for a drive
// other than Z:, or the DOS number of another failure. An empty name stands for the working
// directory (".").
int ResolvePath(std::string_view dos_name, std::string& host);

}  // namespace keldar::dos
