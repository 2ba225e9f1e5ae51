// Typed text in the locale's character set: the code page 437 character of each character
// the terminal sends for a key. UTF-8 is decoded here; any other set through iconv, as
// nl_langinfo(CODESET) names it: a set of single bytes (Latin-1, KOI8-R, ...) by a table
// made once, a set of several bytes (EUC-JP, GB18030, ...) a character at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace keldar {

class TypedText {
 public:
  // What the bytes at the front of the input are.
  struct Character {
    // The bytes the character takes; 0 when the input ends inside it.
    std::size_t length = 0;
    // Its code page 437 character, or -1: the bytes are no character of the set, or one
    // that code page 437 lacks.
    int cp437 = -1;
  };

  // UTF-8.
  TypedText() = default;
  // For the locale's set. The C locale's plain ASCII says nothing of the bytes above 127,
  // and a set that iconv does not know nothing either: there they are read as UTF-8, which
  // terminals send nearly everywhere.
  static TypedText For(const std::string& codeset);

  // Decodes the character that starts the bytes, the first of which is 128 or more.
  Character Decode(std::span<const unsigned char> bytes) const;

 private:
  enum class Kind { Utf8, SingleBytes, SeveralBytes };
  struct Converter;

  Character DecodeUtf8(std::span<const unsigned char> bytes) const;
  Character DecodeSeveral(std::span<const unsigned char> bytes) const;

  Kind kind_ = Kind::Utf8;
  // For a set of single bytes: the code page 437 character of each byte from 128 on.
  std::array<std::int16_t, 128> high_{};
  // For a set of several bytes: its iconv conversion to UTF-32, shared by the copies.
  std::shared_ptr<Converter> converter_;
};

// Whether nl_langinfo(CODESET) names UTF-8 (in any of the spellings systems use).
bool IsUtf8Codeset(const std::string& codeset);

}  // namespace keldar
