// Configuration record: CONFIG.AD1, its layout and the two ways of changing it. This is
// the only code that opens the record.
//
//   config_record.h  the record file: its name, reading its four fields, one dialogue's
//                    writes, the tones of its failures
//   record_format.h  field positions, the read and write rules, the name field
//   record_values.h  the values that stand for the record in memory
//   record_updates.h the two write sequences, EDIT's values and LOAD's scenery
//   write_failure.h  a failed write shown to the user
//   number_text.h    numbers as the program shows them
//   edit_memory.h    EditMemorySettings and WriteMemorySettings, the EDIT dialogue
//   load_scenery.h   LoadScenery, the LOAD dialogue
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace keldar {

// A warning tone: frequency in hertz, duration in clock ticks.
struct Tone {
  double hertz;
  double ticks;
};
inline constexpr Tone kRecordUnreadableTone{1600, 2};  // the panel cannot open it
inline constexpr Tone kEditCannotOpenTone{60, 2};
inline constexpr Tone kLoadCannotOpenTone{600, 1};
inline constexpr Tone kWriteFailedTone{1600, 1};

// DirPath + "CONFIG.AD1", ending in a zero byte as the file services take names.
std::string ConfigFileName(const std::string& dir_path);

// The four fields as the read rule gives them.
struct RecordFields {
  std::string name;  // the 12 name bytes as they are, blanks where the file ends
  float static_memory = 0;
  float dynamic_memory = 0;
  float objects_active = 0;
};

// Reads the record of dir_path. When it cannot be opened: the tone of an unreadable
// record, false, and error holds the DOS error number. Read errors are not examined.
bool ReadConfigRecord(const std::string& dir_path, RecordFields& fields, int& error);

// When the record of dir_path is there but cannot be opened for reading, tells the user
// why once the screen is given back ("CONFIG.AD1: Permission denied"). A record that is
// not there needs no words: the screen says so.
void ExplainUnreadableRecord(const std::string& dir_path);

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
  RecordWriter(const std::string& dir_path, const Tone& cannot_open_tone,
               std::initializer_list<RecordSpan> covered);
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  bool IsOpen() const { return open_; }
  // Writes bytes at a position (from 1) within the covered spans. A failed write sounds the
  // failed-write tone, puts back the kept bytes (and the length, where the writes made the
  // file longer), and closes the record; false comes back, with the DOS error number in
  // error. When putting back fails too, the record is left as it is.
  bool Write(const long& position, const std::string& bytes, int& error);

 private:
  struct Kept {
    long position;
    std::string bytes;  // those the file had: fewer than asked for where it ended
  };

  void KeepCovered(std::initializer_list<RecordSpan> covered);
  void PutBack();
  void Close();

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
