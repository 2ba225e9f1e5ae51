/*
 * Maps single characters between code page 437 and Unicode through constant tables, and builds the
 * string conversions on those two lookups. The reverse map is filled by calling the forward
 * lookup, so a change to the forward tables reaches both directions. Control codes are not
 * symmetric: towards UTF-8 the bytes 1 to 31 turn into glyphs, while ASCII controls in UTF-8 input
 * pass through as the same bytes.
 */
#include "services/core/cp437.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace keldar {
namespace {

constexpr std::array<char16_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Built once on first use and never changed: a constant table, not state.
const std::unordered_map<char32_t, unsigned char>& ReverseTable() {
  // The map is never deleted, so it can still be read while static objects are being destroyed at
  // exit.
  static const auto* const table = [] {
    auto* t = new std::unordered_map<char32_t, unsigned char>;
    // Byte 0 is left out because it shows as a blank, and the blank belongs to 32. Counting down
    // lets the lower byte win should two ever share a character.
    for (int i = 255; i >= 1; --i) (*t)[Cp437ToUnicode(static_cast<unsigned char>(i))] = i;
    (*t)[0x03B2] = 225;  // Greek beta, which code page 437 shows with its sharp s
    return t;
  }();
  return *table;
}

}  // namespace

// The tests rely on their order: 127 has to be caught before the ASCII range returns it unchanged.
// Byte 0xE1 (225) reads kHigh[97], which is U+00DF.
char32_t Cp437ToUnicode(unsigned char ch) {
  if (ch < 32) return kLow[ch];
  if (ch == 127) return 0x2302;
  if (ch < 128) return ch;
  return kHigh[ch - 128];
}

int UnicodeToCp437(char32_t u) {
  // ASCII is at its own place; the table is looked at only for the rest.
  if (u < 0x80) return static_cast<int>(u);
  const auto& table = ReverseTable();
  auto it = table.find(u);
  // Stored values are unsigned bytes, so none can be mistaken for -1.
  return it == table.end() ? -1 : it->second;
}

std::string Utf8Of(char32_t u) {
  // Made in place and copied once.
  char bytes[4];
  std::size_t n = 0;
  if (u < 0x80) {
    bytes[n++] = static_cast<char>(u);
  } else if (u < 0x800) {
    bytes[n++] = static_cast<char>(0xC0 | (u >> 6));
    bytes[n++] = static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    // U+2591 becomes E2 96 91: the top four bits, then two groups of six.
    bytes[n++] = static_cast<char>(0xE0 | (u >> 12));
    bytes[n++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | (u & 0x3F));
  } else {
    bytes[n++] = static_cast<char>(0xF0 | (u >> 18));
    bytes[n++] = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    bytes[n++] = static_cast<char>(0x80 | (u & 0x3F));
  }
  return std::string(bytes, n);
}

std::string Cp437ToUtf8(std::string_view cp437) {
  // Printable ASCII is its own UTF-8: most names need no conversion.
  if (std::all_of(cp437.begin(), cp437.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes below 32 and 127 need the slow path, since their glyphs lie outside ASCII or, for
        // 0, become a space.
        return b >= 32 && b < 127;
      })) {
    return std::string(cp437);
  }
  std::string out;
  // Only a lower bound, as a glyph takes two or three bytes.
  out.reserve(cp437.size());
  for (char c : cp437) out += Utf8Of(Cp437ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  // Enough for the whole result: each byte written uses up at least one byte read.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    int extra = 0;
    char32_t u = 0;
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, u = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, u = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, u = b & 0x07;
    } else {
      out += '?';
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text gives one question mark for its lead byte; the
    // bytes after it are then read on their own.
    if (i + extra >= utf8.size()) {
      out += '?';
      ++i;
      continue;
    }
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      // For E2 96 91, u goes from 2 to 0x96 to 0x2591, which is byte 176.
      u = (u << 6) | (c & 0x3F);
    }
    if (!valid) {
      out += '?';
      // Only the lead byte is skipped, so the byte that broke the sequence is not lost: E2 41 42
      // gives "?AB".
      ++i;
      continue;
    }
    const int ch = UnicodeToCp437(u);
    out += ch > 0 ? static_cast<char>(ch) : '?';
    i += extra + 1;
  }
  return out;
}

}  // namespace keldar
