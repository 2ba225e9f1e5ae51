// DOS 8.3 names, DOS wildcard fields, and the host names of DOS names.
#include "services/dos/dos_names.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "services/core/cp437.h"

namespace keldar::dos {
namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kExtWidth = 3;

// The characters DOS accepts in a file name: letters, digits, code page 437's upper half
// and some punctuation.
constexpr std::array<bool, 256> kNameChars = [] {
  std::array<bool, 256> table{};
  for (int ch = 128; ch < 256; ++ch) table[ch] = true;
  for (int ch = '0'; ch <= '9'; ++ch) table[ch] = true;
  for (int ch = 'A'; ch <= 'Z'; ++ch) table[ch] = table[ch + 32] = true;
  for (const char* p = "!#$%&'()-@^_`{}~"; *p != '\0'; ++p)
    table[static_cast<unsigned char>(*p)] = true;
  return table;
}();

bool IsNameChar(unsigned char ch) { return kNameChars[ch]; }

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

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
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

FieldBytes PatternFieldBytes(std::string_view pattern) {
  const std::string fields = PatternFields(pattern);
  FieldBytes bytes;
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = fields[i];
  return bytes;
}

std::optional<FieldBytes> FieldBytesOf83(std::string_view name) {
  FieldBytes fields;
  fields.fill(' ');
  if (name == "." || name == "..") {
    for (std::size_t i = 0; i < name.size(); ++i) fields[i] = '.';
    return fields;
  }
  // The name part fills fields 0-7, the extension 8-10; one dot may part them.
  std::size_t at = 0;
  std::size_t limit = kNameWidth;
  bool dotted = false;
  for (char c : name) {
    if (c == '.' && !dotted) {
      dotted = true;
      at = kNameWidth;
      limit = kNameWidth + kExtWidth;
      continue;
    }
    if (at == limit || !kNameChars[static_cast<unsigned char>(c)]) return std::nullopt;
    fields[at++] = UpperAscii(c);
  }
  // A name needs a character, and a dot one after it.
  if (dotted ? at == kNameWidth : at == 0) return std::nullopt;
  return fields;
}

bool FieldsMatch(const FieldBytes& pattern, const FieldBytes& name) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

HostNameScan ScanHostName(std::string_view host) {
  HostNameScan scan;
  if (host == "." || host == "..") {
    scan.fields.fill(' ');
    for (std::size_t i = 0; i < host.size(); ++i) scan.fields[i] = scan.name[i] = '.';
    scan.length = host.size();
    scan.kind = HostNameScan::Kind::Valid;
    return scan;
  }
  // At most 8 name characters, a dot and 3 more: a longer name is no 8.3 name, unless a
  // byte outside ASCII makes its code page 437 form shorter.
  const std::size_t length = host.size();
  unsigned seen = 0;
  if (length > scan.name.size()) {
    for (char c : host) seen |= static_cast<unsigned char>(c);
    if ((seen & 0x80u) != 0) scan.kind = HostNameScan::Kind::NotAscii;
    return scan;
  }
  // One step a byte, without a branch on its kind: its bits, its case, its upper-case form,
  // whether it is a dot or a name character.
  bool lower = false;
  bool upper = false;
  bool name_chars = true;
  std::size_t dots = 0;
  std::size_t dot = length;
  for (std::size_t i = 0; i < length; ++i) {
    const auto ch = static_cast<unsigned char>(host[i]);
    seen |= ch;
    const bool is_lower = static_cast<unsigned>(ch - 'a') < 26u;
    lower |= is_lower;
    upper |= static_cast<unsigned>(ch - 'A') < 26u;
    scan.name[i] = static_cast<char>(ch - (is_lower ? 32 : 0));
    const bool is_dot = ch == '.';
    if (is_dot && dots == 0) dot = i;
    dots += is_dot;
    name_chars &= is_dot || kNameChars[ch];
  }
  if ((seen & 0x80u) != 0) {
    scan.kind = HostNameScan::Kind::NotAscii;
    return scan;
  }
  scan.length = length;
  scan.lower = lower;
  scan.upper = upper;
  // A name of 1-8 characters, or one of at most 8 (none when it is an extension alone), a
  // dot and 1-3 more.
  const std::size_t ext = dots == 1 ? length - dot - 1 : 0;
  const bool valid =
      name_chars && (dots == 0 ? length >= 1 && length <= kNameWidth
                               : dots == 1 && dot <= kNameWidth && ext >= 1 && ext <= kExtWidth);
  if (!valid) return scan;
  scan.fields.fill(' ');
  std::memcpy(scan.fields.data(), scan.name.data(), dot);
  if (dots == 1) std::memcpy(scan.fields.data() + kNameWidth, scan.name.data() + dot + 1, ext);
  scan.kind = HostNameScan::Kind::Valid;
  return scan;
}

bool HasLowerAscii(std::string_view text) {
  for (char c : text) {
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

PaddedName PadName(std::string_view name) {
  PaddedName padded;
  padded.fill(' ');
  std::memcpy(padded.data(), name.data(), std::min(name.size(), padded.size()));
  return padded;
}

std::string_view UnpaddedName(const PaddedName& name) {
  std::size_t length = name.size();
  while (length > 0 && name[length - 1] == ' ') --length;
  return {name.data(), length};
}

std::uint16_t LowerCaseMask(std::string_view name) {
  std::uint16_t mask = 0;
  for (std::size_t i = 0; i < name.size() && i < kPaddedNameLength; ++i) {
    if (name[i] >= 'a' && name[i] <= 'z') mask |= static_cast<std::uint16_t>(1u << (11 - i));
  }
  return mask;
}

std::string HostNameOf(std::string_view dos_name, std::uint16_t lower_case) {
  std::string name(dos_name);
  for (std::size_t i = 0; i < name.size() && i < kPaddedNameLength; ++i) {
    const bool lower = (lower_case >> (11 - i) & 1u) != 0;
    if (lower && name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] + 32);
  }
  return Cp437ToUtf8(name);
}

}  // namespace keldar::dos
