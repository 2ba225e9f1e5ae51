// replay_terminal RECORDING: what keldar sent its terminal, sent again by a program that does
// nothing else, as the floor keldar's speed is measured against. The recording is a series
// of replies, each a 4-byte length (host order) and its bytes. The first goes out at once,
// in one write, once the terminal is in the raw mode keldar puts it in (so that a line feed
// only moves down, as keldar's bytes expect); then each read from the terminal (one key)
// is answered with the next. After the last it waits to be killed, as keldar would wait for
// the next key.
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

static int WriteAll(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(STDOUT_FILENO, data, size);
    if (n <= 0) return -1;
    data += n;
    size -= (size_t)n;
  }
  return 0;
}

// Sends the reply at *at and moves past it; -1 when none is left or it cannot be sent.
static int SendNext(const char* data, size_t size, size_t* at) {
  uint32_t length;
  if (size - *at < sizeof length) return -1;
  memcpy(&length, data + *at, sizeof length);
  *at += sizeof length;
  if (size - *at < length) return -1;
  const char* reply = data + *at;
  *at += length;
  return WriteAll(reply, length);
}

int main(int argc, char** argv) {
  size_t size = 0;
  char* data = argc == 2 ? ReadAll(argv[1], &size) : NULL;
  if (data == NULL) return 2;
  struct termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return 2;
  cfmakeraw(&modes);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0) return 2;
  size_t at = 0;
  if (SendNext(data, size, &at) != 0) return 1;
  char key[64];
  while (read(STDIN_FILENO, key, sizeof key) > 0) {
    if (SendNext(data, size, &at) != 0) break;
  }
  for (;;) pause();
}
