#include "services/terminal/terminfo_entry.h"

#include <cstdint>
#include <vector>

namespace keldar {
namespace {

constexpr int kMagic = 0432;     // 16-bit numbers
constexpr int kMagic32 = 01036;  // 32-bit numbers
// The library's standard tables: a description with more of a kind is refused.
constexpr int kBooleanCount = 44;
constexpr int kNumberCount = 39;
constexpr int kStringCount = 414;
// The library's limits on a description's sizes, for each kind of numbers.
constexpr int kMaxEntrySize = 32768;
constexpr int kMaxEntrySize16 = 4096;
// Longer names are read in part, and what follows them misread: such a description is
// left to the library.
constexpr int kMaxNameSize = 512;

// Places in the standard tables.
constexpr int kGenericType = 6;
constexpr int kHardCopy = 7;
constexpr int kMaxColors = 13;
constexpr int kSmacsAt = 25;
constexpr int kRmacsAt = 38;
constexpr int kAcscAt = 146;
constexpr int kEnacsAt = 155;
constexpr int kKmousAt = 355;

// Reading as the library reads its buffer: a read takes what is left when less is.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  std::string_view Read(std::size_t want) {
    const std::string_view got = data_.substr(at_, want);
    at_ += got.size();
    return got;
  }
  std::optional<std::string_view> ReadExactly(long size) {
    if (size < 0) return std::nullopt;
    const std::string_view got = Read(static_cast<std::size_t>(size));
    if (got.size() != static_cast<std::size_t>(size)) return std::nullopt;
    return got;
  }
  // A part that ends on an odd byte is followed by one byte of padding.
  void SkipToEven(long size) {
    if (size % 2 != 0) Read(1);
  }

 private:
  std::string_view data_;
  std::size_t at_ = 0;
};

unsigned Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

int Short(std::string_view s, std::size_t i) {
  return static_cast<std::int16_t>(Byte(s, 2 * i) | (Byte(s, 2 * i + 1) << 8));
}

int Number(std::string_view s, std::size_t i, bool wide) {
  if (!wide) return Short(s, i);
  const std::size_t at = 4 * i;
  return static_cast<std::int32_t>(Byte(s, at) | (Byte(s, at + 1) << 8) | (Byte(s, at + 2) << 16) |
                                   (Byte(s, at + 3) << 24));
}

// A string of a table: absent (or cancelled) is nullopt.
using TableString = std::optional<std::string_view>;

// The strings that offsets point to in a table, as the library takes them: an offset of -1
// or -2 (absent, cancelled) or past the table's size is no string, one without its NUL in
// the table is none either; any other offset outside the table makes the whole description
// garbled (nullopt), as does, where every string is required (always), a missing or empty
// one. size is the bound the offsets are checked against, the table what holds the bytes.
std::optional<std::vector<TableString>> ConvertStrings(std::string_view offsets, int count,
                                                       int size, std::string_view table,
                                                       bool always) {
  std::vector<TableString> strings(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    const bool neg1 = Byte(offsets, 2 * at) == 0377 && Byte(offsets, 2 * at + 1) == 0377;
    const bool neg2 = Byte(offsets, 2 * at) == 0376 && Byte(offsets, 2 * at + 1) == 0377;
    const int offset = Short(offsets, at);
    if (!neg1 && !neg2 && offset <= size) {
      if (offset < 0 || offset == size) return std::nullopt;
      // Where the table given is shorter than the bound, the library would look past its
      // end for the NUL: left to it.
      if (static_cast<std::size_t>(offset) >= table.size()) return std::nullopt;
      const std::size_t end = table.find('\0', static_cast<std::size_t>(offset));
      const bool inside = end != std::string_view::npos && end < static_cast<std::size_t>(size);
      if (!inside && table.size() < static_cast<std::size_t>(size)) return std::nullopt;
      if (inside) {
        strings[at] = table.substr(static_cast<std::size_t>(offset), end - offset);
        if (always && strings[at]->empty()) return std::nullopt;
        continue;
      }
    }
    if (always) return std::nullopt;
  }
  return strings;
}

// The extended section: checked as the library checks it, its contents not needed.
bool ExtendedSectionTaken(Reader& in, bool wide, int max_entry_size) {
  const std::string_view header = in.Read(10);
  if (header.size() != 10) return true;
  bool present = false;
  for (std::size_t i = 0; i < 5; ++i) present |= Short(header, i) > 0;
  if (!present) return true;
  const int booleans = Short(header, 0);
  const int numbers = Short(header, 1);
  const int strings = Short(header, 2);
  const int usage = Short(header, 3);
  const int limit = Short(header, 4);
  const int need = booleans + numbers + strings;
  if (need >= max_entry_size / 2 || usage >= max_entry_size || limit >= max_entry_size ||
      booleans < 0 || numbers < 0 || strings < 0 || usage < 0 || limit < 0) {
    return false;
  }
  if (booleans != 0 && !in.ReadExactly(booleans)) return false;
  in.SkipToEven(booleans);
  if (numbers != 0 && !in.ReadExactly(static_cast<long>(numbers) * (wide ? 4 : 2))) return false;
  if (strings + need >= max_entry_size / 2) return false;
  std::string_view offsets;
  if (strings != 0 || need != 0) {
    const std::optional<std::string_view> read = in.ReadExactly(2L * (strings + need));
    if (!read) return false;
    offsets = *read;
  }
  std::string_view table;
  if (limit != 0) {
    const std::optional<std::string_view> read = in.ReadExactly(limit);
    if (!read) return false;
    table = *read;
  }
  std::size_t base = 0;
  if (strings != 0) {
    const auto values = ConvertStrings(offsets, strings, limit, table, false);
    if (!values) return false;
    for (const TableString& value : *values) {
      if (value) base += value->size() + 1;
    }
  }
  if (need != 0) {
    if (strings >= max_entry_size / 2 || base > table.size()) return false;
    // The names follow the values in the table; their offsets are checked against the
    // whole table's size, as the library checks them.
    if (!ConvertStrings(offsets.substr(2 * static_cast<std::size_t>(strings)), need, limit,
                        table.substr(base), true)) {
      return false;
    }
  }
  return true;
}

std::string Text(const std::vector<TableString>& strings, int at) {
  if (static_cast<std::size_t>(at) >= strings.size() || !strings[at]) return "";
  return std::string(*strings[at]);
}

}  // namespace

std::optional<TerminfoEntry> ParseTerminfoEntry(std::string_view bytes) {
  Reader in(bytes);
  const std::optional<std::string_view> header = in.ReadExactly(12);
  if (!header) return std::nullopt;
  const int magic = static_cast<int>(Byte(*header, 0) | (Byte(*header, 1) << 8));
  if (magic != kMagic && magic != kMagic32) return std::nullopt;
  const bool wide = magic == kMagic32;
  const int max_entry_size = wide ? kMaxEntrySize : kMaxEntrySize16;
  const int name_size = Short(*header, 1);
  const int boolean_count = Short(*header, 2);
  const int number_count = Short(*header, 3);
  const int string_count = Short(*header, 4);
  const int string_size = Short(*header, 5);
  if (name_size < 0 || boolean_count < 0 || number_count < 0 || string_count < 0 ||
      boolean_count > kBooleanCount || number_count > kNumberCount || string_count > kStringCount ||
      string_size < 0) {
    return std::nullopt;
  }
  if (string_count * 2 >= max_entry_size || name_size > kMaxNameSize) return std::nullopt;

  in.Read(static_cast<std::size_t>(name_size));  // a short read still leaves names
  const std::string_view booleans = in.Read(static_cast<std::size_t>(boolean_count));
  if (booleans.size() < static_cast<std::size_t>(boolean_count)) return std::nullopt;
  in.SkipToEven(name_size + boolean_count);
  const std::optional<std::string_view> numbers =
      in.ReadExactly(static_cast<long>(number_count) * (wide ? 4 : 2));
  if (!numbers) return std::nullopt;
  std::vector<TableString> strings;
  if (string_count != 0) {
    const std::optional<std::string_view> offsets = in.ReadExactly(2L * string_count);
    if (!offsets) return std::nullopt;
    const std::optional<std::string_view> table = in.ReadExactly(string_size);
    if (!table) return std::nullopt;
    std::optional<std::vector<TableString>> converted =
        ConvertStrings(*offsets, string_count, string_size, *table, false);
    if (!converted) return std::nullopt;
    strings = std::move(*converted);
  }
  in.SkipToEven(string_size);
  if (!ExtendedSectionTaken(in, wide, max_entry_size)) return std::nullopt;

  // A boolean is set only by the value 1; a cancelled one (or any other value) is not.
  const auto flag = [&](int at) {
    return at < boolean_count && Byte(booleans, static_cast<std::size_t>(at)) == 1;
  };
  TerminfoEntry entry;
  entry.generic = flag(kGenericType);
  entry.hard_copy = flag(kHardCopy);
  entry.colours = kMaxColors < number_count ? Number(*numbers, kMaxColors, wide) : -1;
  entry.kmous = Text(strings, kKmousAt);
  entry.acsc = Text(strings, kAcscAt);
  entry.smacs = Text(strings, kSmacsAt);
  entry.rmacs = Text(strings, kRmacsAt);
  entry.enacs = Text(strings, kEnacsAt);
  return entry;
}

}  // namespace keldar
