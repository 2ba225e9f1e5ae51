// The picker's name table: the names of a directory search in 12-byte slots, sorted by
// SortFarRecords on the whole slot.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace keldar {

class DosFiles;

class SceneryNameTable {
 public:
  static constexpr int kSlotLength = 12;

  // The table of every name the search for pattern finds whose directory bit (16) equals
  // the filter, "." left out, sorted. The directory is read once; also_known, a pattern
  // naming the same directory, is searched in that same read and lists nothing, so that
  // the DOS services know its entries when they are asked for (the dynamic files of
  // listed sceneries).
  static SceneryNameTable Collect(DosFiles& dos, std::string_view pattern, int directory_filter,
                                  std::string_view also_known = {});
  // N, the names in the table.
  long Count() const { return count_; }
  // The 12 characters of slot (from 1), blank-padded.
  std::string Slot(long slot) const;
  // The name of slot without its trailing blanks.
  std::string Name(long slot) const;

 private:
  struct Free {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
  };

  void MakeRoomForSlot(long slot);

  // Slots from byte kSlotBase on. The table grows by realloc, which moves the pages of a
  // large block rather than copying them: the table never needs room for itself twice.
  std::unique_ptr<unsigned char[], Free> table_;
  std::size_t size_ = 0;
  long count_ = 0;
};

}  // namespace keldar
