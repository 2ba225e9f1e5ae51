// A recording of what keldar sent its terminal, as the floors read it: a series of replies,
// each three fields of a 4-byte length (host order) and its bytes: the .SC1 file to read
// before the reply and the .DY1 file to look for (each NUL-terminated, or empty for a reply
// that needs no file), then the bytes to send.
#pragma once

#include <stddef.h>

struct Reply {
  const char* scenery;
  const char* dynamics;
  const char* bytes;
  size_t size;
};

// The replies of the recording at path, *count of them; NULL when it cannot be read whole.
struct Reply* LoadRecording(const char* path, size_t* count);

// Writes all of data to fd; 0 when it was written.
int WriteAll(int fd, const char* data, size_t size);

// Puts the terminal on fd into the raw mode keldar puts it in: bytes as they come, one at
// least, no echo, no signals from keys, no output processing.
int MakeRaw(int fd);
