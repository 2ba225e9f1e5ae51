#include "services/terminal/typed_text.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "services/core/cp437.h"

namespace keldar {

struct TypedText::Converter {
  explicit Converter(iconv_t cd) : cd(cd) {}
  ~Converter() { iconv_close(cd); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  iconv_t cd;
};

namespace {

// The longest character of any set iconv converts (GB18030 takes four bytes).
constexpr std::size_t kLongest = 4;

enum class Conversion { Done, Incomplete, Invalid };
struct Converted {
  Conversion result;
  char32_t u = 0;
};

// The one character that all of the bytes make, from a fresh start of the conversion.
Converted ConvertOne(iconv_t cd, std::span<const unsigned char> bytes) {
  char in[kLongest];
  // The callers give at most kLongest bytes; the bound says so to the compiler too.
  const std::size_t count = std::min(bytes.size(), kLongest);
  std::memcpy(in, bytes.data(), count);
  char out[8];
  char* in_at = in;
  std::size_t in_left = count;
  char* out_at = out;
  std::size_t out_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
    return {errno == EINVAL ? Conversion::Incomplete : Conversion::Invalid};
  }
  // Two characters, or none (a shift of state): no one character of these bytes.
  if (in_left != 0 || out_at - out != 4) return {Conversion::Invalid};
  const auto* o = reinterpret_cast<const unsigned char*>(out);
  return {Conversion::Done,
          char32_t(o[0]) | char32_t(o[1]) << 8 | char32_t(o[2]) << 16 | char32_t(o[3]) << 24};
}

}  // namespace

bool IsUtf8Codeset(const std::string& codeset) {
  std::string name;
  for (char c : codeset) {
    if (c != '-' && c != '_')
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return name == "UTF8";
}

TypedText TypedText::For(const std::string& codeset) {
  TypedText text;
  if (IsUtf8Codeset(codeset) || codeset == "ANSI_X3.4-1968") return text;
  const iconv_t cd = iconv_open("UTF-32LE", codeset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  auto converter = std::make_shared<Converter>(cd);
  text.kind_ = Kind::SingleBytes;
  for (int b = 128; b < 256; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    const Converted c = ConvertOne(cd, {&byte, 1});
    // A byte that begins a longer character: the set has characters of several bytes.
    if (c.result == Conversion::Incomplete) text.kind_ = Kind::SeveralBytes;
    text.high_[b - 128] =
        static_cast<std::int16_t>(c.result == Conversion::Done ? UnicodeToCp437(c.u) : -1);
  }
  if (text.kind_ == Kind::SeveralBytes) text.converter_ = std::move(converter);
  return text;
}

TypedText::Character TypedText::Decode(std::span<const unsigned char> bytes) const {
  switch (kind_) {
    case Kind::Utf8: return DecodeUtf8(bytes);
    case Kind::SingleBytes: return {1, high_[bytes[0] - 128]};
    case Kind::SeveralBytes: return DecodeSeveral(bytes);
  }
  return {1, -1};
}

TypedText::Character TypedText::DecodeUtf8(std::span<const unsigned char> in) const {
  const unsigned char lead = in[0];
  if (lead < 0xC2 || lead > 0xF4) return {1, -1};
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  char32_t u = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i == in.size()) return {0, -1};
    const unsigned char c = in[i];
    // The bytes before a byte that cannot go on the character stand for nothing; that
    // byte starts what comes next.
    if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return {i, -1};
    u = (u << 6) | (c & 0x3F);
  }
  return {length, UnicodeToCp437(u)};
}

// The shortest run of bytes that makes a character; a byte that begins none stands for
// nothing, and what follows it is read afresh.
TypedText::Character TypedText::DecodeSeveral(std::span<const unsigned char> bytes) const {
  if (high_[bytes[0] - 128] >= 0) return {1, high_[bytes[0] - 128]};
  for (std::size_t n = 1; n <= kLongest; ++n) {
    if (n > bytes.size()) return {0, -1};
    const Converted c = ConvertOne(converter_->cd, bytes.first(n));
    if (c.result == Conversion::Done) return {n, UnicodeToCp437(c.u)};
    if (c.result == Conversion::Invalid) break;
  }
  return {1, -1};
}

}  // namespace keldar
