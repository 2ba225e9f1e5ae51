/*
 * Loads a recording into an array of replies and gives the floors their terminal set-up and
 * complete writes. The file is read whole into one buffer and the replies point into it instead of
 * copying, so that buffer has to outlive them.
 */
#include "recording.h"

#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

static char* ReadAll(const char* path, size_t* size) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return NULL;
  // The extra byte keeps the request above zero, so that NULL means failure even for an empty
  // file.
  char* data = malloc((size_t)st.st_size + 1);
  size_t got = 0;
  while (data != NULL && got < (size_t)st.st_size) {
    const ssize_t n = read(fd, data + got, (size_t)st.st_size - got);
    if (n <= 0) return NULL;
    got += (size_t)n;
  }
  close(fd);
  *size = got;
  return data;
}

// The field at *at: its bytes and length; moves past it. NULL when the data ends first.
static const char* NextField(const char* data, size_t size, size_t* at, size_t* length) {
  uint32_t n;
  // Each check comes before the step it covers, so *at never passes size and the subtraction
  // cannot wrap.
  if (size - *at < sizeof n) return NULL;
  memcpy(&n, data + *at, sizeof n);
  *at += sizeof n;
  if (size - *at < n) return NULL;
  const char* field = data + *at;
  *at += n;
  *length = n;
  return field;
}

struct Reply* LoadRecording(const char* path, size_t* count) {
  size_t size = 0;
  const char* data = ReadAll(path, &size);
  if (data == NULL) return NULL;
  size_t capacity = 16, n = 0, at = 0;
  struct Reply* replies = malloc(capacity * sizeof *replies);
  while (replies != NULL && at < size) {
    if (n == capacity) {
      capacity *= 2;
      replies = realloc(replies, capacity * sizeof *replies);
      if (replies == NULL) return NULL;
    }
    struct Reply* reply = &replies[n];
    size_t scenery_length = 0, dynamics_length = 0;
    reply->scenery = NextField(data, size, &at, &scenery_length);
    reply->dynamics = NextField(data, size, &at, &dynamics_length);
    reply->bytes = NextField(data, size, &at, &reply->size);
    // A name is its bytes and a NUL, or nothing at all.
    if (reply->scenery == NULL || reply->dynamics == NULL || reply->bytes == NULL) return NULL;
    // An empty field points at whatever follows it in the buffer, so it is replaced by a real
    // empty string, which callers test by its first byte.
    if (scenery_length == 0) reply->scenery = "";
    if (dynamics_length == 0) reply->dynamics = "";
    // The length counts the NUL: a name of 6 bytes must have it at index 5. An empty one is
    // checked at index 0 of the "" set above.
    if (reply->scenery[scenery_length == 0 ? 0 : scenery_length - 1] != '\0') return NULL;
    if (reply->dynamics[dynamics_length == 0 ? 0 : dynamics_length - 1] != '\0') return NULL;
    ++n;
  }
  *count = n;
  return replies;
}

int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // A write may take only part of the data, so the loop goes on from where it stopped.
    const ssize_t n = write(fd, data, size);
    if (n <= 0) return -1;
    data += n;
    size -= (size_t)n;
  }
  return 0;
}

int MakeRaw(int fd) {
  struct termios modes;
  if (tcgetattr(fd, &modes) != 0) return -1;
  cfmakeraw(&modes);
  // A read blocks until one byte is there and has no timeout, so a waiting floor sleeps.
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &modes);
}
