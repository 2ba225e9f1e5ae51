#include "app/json_text.h"

#include <optional>

#include "services/core/cp437.h"
#include "services/core/shown_text.h"

namespace keldar {

namespace {

// Appends one character to a JSON string: the quote and the backslash escaped, a control
// as a \u escape, anything else as its UTF-8.

void AddCharacter(std::string& out, char32_t code) {
  if (code == '"' || code == '\\') {
    out += '\\';
    out += static_cast<char>(code);
  } else if (IsControlCode(code)) {
    constexpr char kHex[] = "0123456789abcdef";
    const char escape[] = {'\\', 'u', '0', '0', kHex[(code >> 4) & 0xF], kHex[code & 0xF]};
    out.append(escape, sizeof escape);
  } else if (code < 0x80) {
    out += static_cast<char>(code);
  } else {
    out += Utf8Of(code);
  }
}

}  // namespace

std::string JsonString(std::string_view cp437) {
  std::string out = "\"";
  out.reserve(cp437.size() + 2);
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    AddCharacter(out, byte < 0x20 || byte == 0x7F ? byte : Cp437ToUnicode(byte));
  }
  return out + "\"";
}

std::string JsonSystemString(std::string_view text) {
  std::string out = "\"";
  LocaleDecoder decoder(text);
  while (const std::optional<LocaleDecoder::Character> character = decoder.Next()) {
    AddCharacter(out, character->code.value_or(U'?'));
  }
  return out + "\"";
}

}  // namespace keldar
