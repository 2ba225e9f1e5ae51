// DOS 8.3 names, DOS wildcard fields, and errno values as DOS error numbers.
#include "services/dos/dos_names.h"

#include <cerrno>
#include <cstring>

#include "services/dos/dos_errors.h"

namespace keldar::dos {
namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kExtWidth = 3;

// Characters DOS accepts in a file name besides letters, digits and code page 437's upper
// half.
bool IsNameChar(unsigned char ch) {
  if (ch >= 128) return true;
  if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) {
    return true;
  }
  return ch != 0 && std::strchr("!#$%&'()-@^_`{}~", ch) != nullptr;
}

bool AllNameChars(std::string_view text) {
  for (char c : text) {
    if (!IsNameChar(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// One field of a pattern: characters upper-cased, "*" filling the rest with "?", blanks
// after the last character; characters beyond the width are dropped, as DOS drops them.
std::string PatternField(std::string_view part, std::size_t width) {
  std::string field;
  for (char c : part) {
    if (field.size() == width) break;
    if (c == '*') {
      field.append(width - field.size(), '?');
      break;
    }
    field += UpperAscii(c);
  }
  field.append(width - field.size(), ' ');
  return field;
}

std::string NameField(std::string_view part, std::size_t width) {
  const std::string_view cut = part.substr(0, width);
  return AsciiUpper(cut) + std::string(width - cut.size(), ' ');
}

}  // namespace

int ErrorFromErrno(int err) {
  switch (err) {
    case 0: return kGeneralFailure;
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return kAccessDenied;
    case EBADF: return kInvalidHandle;
    case ENOMEM: return 8;  // insufficient memory
    case EINVAL: return kInvalidAccess;
    case EXDEV: return 17;   // not the same device
    case ESPIPE: return 25;  // seek error
    case EBUSY:
    case EAGAIN: return 32;  // sharing violation
    case EEXIST: return 80;  // file exists
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 39;  // insufficient disk space
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return kDriveNotReady;
    default: return kGeneralFailure;
  }
}

std::string_view NameBeforeZero(std::string_view name) { return name.substr(0, name.find('\0')); }

bool IsValid83(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    return !name.empty() && name.size() <= kNameWidth && AllNameChars(name);
  }
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = name.substr(dot + 1);
  // A leading dot is allowed only for a name that is an extension alone.
  return base.size() <= kNameWidth && !ext.empty() && ext.size() <= kExtWidth &&
         AllNameChars(base) && AllNameChars(ext);
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

std::string PatternFields(std::string_view pattern) {
  if (pattern == "." || pattern == "..") {
    return PatternField(pattern, kNameWidth) + std::string(kExtWidth, ' ');
  }
  const std::size_t dot = pattern.find('.');
  std::string_view ext;
  if (dot != std::string_view::npos) {
    ext = pattern.substr(dot + 1);
    ext = ext.substr(0, ext.find('.'));
  }
  return PatternField(pattern.substr(0, dot), kNameWidth) + PatternField(ext, kExtWidth);
}

std::string NameFields(std::string_view name) {
  if (name == "." || name == "..") {
    return NameField(name, kNameWidth) + std::string(kExtWidth, ' ');
  }
  const std::size_t dot = name.find('.');
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  return NameField(name.substr(0, dot), kNameWidth) + NameField(ext, kExtWidth);
}

bool FieldsMatch(const std::string& pattern_fields, const std::string& name_fields) {
  if (pattern_fields.size() != name_fields.size()) return false;
  for (std::size_t i = 0; i < pattern_fields.size(); ++i) {
    if (pattern_fields[i] != '?' && pattern_fields[i] != name_fields[i]) return false;
  }
  return true;
}

}  // namespace keldar::dos
