/*
 * Writes bytes at a position through a handle the caller opened; after a failure that handle is
 * closed and must not be used.
 */
#include "record/record_write.h"

#include "services/dos_files.h"
#include "services/speaker.h"

namespace keldar {

bool WriteRecordField(const int& handle, const long& position, const std::string& bytes,
                      int& error) {
  int count = 0;
  FileSeek(handle, position);
  FileWrite(handle, bytes, count, error);
  if (error == 0) return true;
  SoundTone(1600, 1);
  FileClose(handle);
  return false;
}

}  // namespace keldar
