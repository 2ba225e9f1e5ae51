// Configuration record: CONFIG.AD1, its layout and the two ways of changing it. This is
// the only code that opens the record.
//
//   config_record.h  the record file: its name, reading its four fields, one dialogue's
//                    writes
//   tones.h          every warning tone of the program, and where it sounds
//   record_format.h  field positions, the read and write rules, the name field
//   record_values.h  the values that stand for the record in memory, and what a dialogue
//                    that changes them hands back
//   record_updates.h the two write sequences, EDIT's values and LOAD's scenery
//   write_failure.h  a failed write shown to the user
//   number_text.h    numbers as the program shows them
//   edit_memory.h    EditMemorySettings and WriteMemorySettings, the EDIT dialogue
//   load_scenery.h   LoadScenery, the LOAD dialogue
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/dos_result.h"
#include "services/sound/speaker.h"

namespace keldar {

class DosFiles;
class Platform;

// DirPath + "CONFIG.AD1", ending in a zero byte as the file services take names.
std::string ConfigFileName(std::string_view dir_path);

// The four fields as the read rule gives them.
struct RecordFields {
  std::string name;  // the 12 name bytes as they are, blanks where the file ends
  float static_memory = 0;
  float dynamic_memory = 0;
  float objects_active = 0;
  bool operator==(const RecordFields&) const = default;
};

// Reads the record of dir_path. When it cannot be opened: the tone of an unreadable
// record, and the DOS error number. Read errors are not examined.
DosResult<RecordFields> ReadConfigRecord(Platform& platform, std::string_view dir_path);

// When the record of dir_path is there but cannot be opened for reading, the line that
// tells the user why once the screen is given back ("CONFIG.AD1: Permission denied"). A
// record that is not there needs no words: the screen says so.
std::optional<std::string> UnreadableRecordReport(DosFiles& dos, std::string_view dir_path);

// A stretch of the record: its first position (from 1) and its length in bytes.
struct RecordSpan {
  long position;
  int length;
};

// The record opened for one dialogue's writes; it is closed when the object goes. What the
// writes will cover is kept first, so that a sequence that fails part way is undone: the
// record never holds one scenery's name with another's sizes, or half of a change.
class RecordWriter {
 public:
  // Opens the record for reading and writing and keeps what it holds in the spans the
  // writes will cover, and its length. When it cannot be opened, sounds cannot_open_tone.
  RecordWriter(Platform& platform, std::string_view dir_path, Tone cannot_open_tone,
               std::initializer_list<RecordSpan> covered);
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  bool IsOpen() const { return open_; }
  // Writes bytes at a position (from 1) within the covered spans: 0, or the DOS error
  // number of a failed write. A failed write sounds the failed-write tone, puts back the
  // kept bytes (and the length, where the writes made the file longer), and closes the
  // record. When putting back fails too, the record is left as it is.
  int Write(long position, std::string_view bytes);

 private:
  struct Kept {
    long position;
    std::string bytes;  // those the file had: fewer than asked for where it ended
  };

  void KeepCovered(std::initializer_list<RecordSpan> covered);
  void PutBack();
  void Close();

  Platform& platform_;
  int handle_ = 0;
  bool open_ = false;
  // The error of a failed look at the covered bytes: the writes are then refused, as
  // nothing could be put back.
  int keep_error_ = 0;
  long length_ = 0;
  bool length_known_ = true;
  std::vector<Kept> kept_;
};

}  // namespace keldar
