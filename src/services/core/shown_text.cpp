#include "services/core/shown_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "services/core/cp437.h"

namespace keldar {

namespace {

constexpr std::string_view kAsciiCodeset = "ANSI_X3.4-1968";
constexpr std::string_view kUtf8Codeset = "UTF-8";

// The character of well-formed UTF-8 at the start of the text and its length; nothing for
// a byte that starts none (a stray continuation, a sequence cut short, an overlong form, a
// surrogate, or a code point past Unicode's last).
std::optional<std::pair<char32_t, std::size_t>> Utf8At(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return std::pair<char32_t, std::size_t>{lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return std::nullopt;
  return std::pair<char32_t, std::size_t>{code, length};
}

}  // namespace

CharsetConverter::CharsetConverter(const std::string& codeset)
    : cd_(iconv_open(codeset.c_str(), "UTF-32LE")) {}

CharsetConverter::~CharsetConverter() {
  if (Known()) iconv_close(cd_);
}

std::optional<std::string> CharsetConverter::Bytes(char32_t code) const {
  if (!Known()) return std::nullopt;
  char in[4] = {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF),
                static_cast<char>((code >> 16) & 0xFF), static_cast<char>(code >> 24)};
  char out[16];
  char* in_at = in;
  std::size_t in_left = sizeof in;
  char* out_at = out;
  std::size_t out_left = sizeof out;
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  // Only an exact conversion counts: iconv gives a positive count for a substitute.
  if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) != 0 ||
      iconv(cd_, nullptr, nullptr, &out_at, &out_left) != 0 || out_at == out) {
    return std::nullopt;
  }
  std::string bytes(out, static_cast<std::size_t>(out_at - out));
  if (bytes.size() == 1 && IsControlCode(static_cast<unsigned char>(bytes[0]))) return std::nullopt;
  return bytes;
}

LocaleDecoder::LocaleDecoder(std::string_view text) : text_(text) {
  const std::string_view codeset = nl_langinfo(CODESET);
  utf8_ = codeset == kUtf8Codeset || codeset == kAsciiCodeset;
}

std::optional<LocaleDecoder::Character> LocaleDecoder::Next() {
  if (at_ >= text_.size()) return std::nullopt;
  const std::string_view rest = text_.substr(at_);
  Character character{rest.substr(0, 1), std::nullopt};
  if (utf8_) {
    if (const auto decoded = Utf8At(rest)) {
      character = {rest.substr(0, decoded->second), decoded->first};
    }
  } else {
    std::mbstate_t state{};
    wchar_t wc = 0;
    const std::size_t used = std::mbrtowc(&wc, rest.data(), rest.size(), &state);
    // glibc's wide characters are Unicode code points; a zero byte is one character.
    if (used != static_cast<std::size_t>(-1) && used != static_cast<std::size_t>(-2)) {
      character = {rest.substr(0, used == 0 ? 1 : used), static_cast<char32_t>(wc)};
    }
  }
  at_ += character.bytes.size();
  return character;
}

ShownText::ShownText() {
  const std::string codeset = nl_langinfo(CODESET);
  set_ = codeset == kUtf8Codeset ? Set::Utf8 : codeset == kAsciiCodeset ? Set::Ascii : Set::Other;
  const std::optional<CharsetConverter> converter =
      set_ == Set::Other ? std::optional<CharsetConverter>(std::in_place, codeset) : std::nullopt;
  for (int ch = 0; ch < 256; ++ch) {
    const char32_t u = Cp437ToUnicode(static_cast<unsigned char>(ch));
    std::string& bytes = cp437_[static_cast<std::size_t>(ch)];
    if (set_ == Set::Utf8) {
      bytes = Utf8Of(u);
    } else if (u < 0x80) {
      // Every set keldar can meet has ASCII at its own place.
      bytes = IsControlCode(u) ? "?" : std::string(1, static_cast<char>(u));
    } else {
      bytes = converter ? converter->Bytes(u).value_or("?") : "?";
    }
  }
}

std::string ShownText::FromCp437(std::string_view cp437) const {
  // Most text is printable ASCII, which every set has at its own place.
  if (std::all_of(cp437.begin(), cp437.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    return std::string(cp437);
  }
  std::string out;
  out.reserve(cp437.size());
  for (const char c : cp437) out += cp437_[static_cast<unsigned char>(c)];
  return out;
}

std::string ShownText::FromSystem(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  LocaleDecoder decoder(text);
  while (const std::optional<LocaleDecoder::Character> character = decoder.Next()) {
    const std::optional<char32_t> code = character->code;
    if (!code || (*code >= 0x80 && *code < 0xA0) || (set_ == Set::Ascii && *code >= 0x80)) {
      out += '?';
    } else if (*code < 0x20 || *code == 0x7F) {
      // As the PATH line shows it: the PC's glyph for the byte.
      out += cp437_[*code];
    } else {
      out += character->bytes;
    }
  }
  return out;
}

std::string MessageLine(std::string_view report) {
  return "keldar: " + ShownText().FromSystem(report) + "\n";
}

void PrintReport(std::string_view report) {
  const std::string line = MessageLine(report);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace keldar
