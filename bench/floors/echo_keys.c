// echo_keys RECORDING: keldar's own replies sent again by a program that does only the file
// work a reply needs, as the floor a picker key is measured against. The first reply goes
// out at once, in one write, once the terminal is in raw mode; then each read from the
// terminal (one key) is answered with the next. Before a reply that names a scenery, it
// does what showing that scenery's details takes, relative to the directory it holds open:
// fstatat of the .SC1 and of the .DY1 for their sizes, and open, a 30-byte pread and close
// of the .SC1 for its header. After the last reply it waits to be killed, as keldar would
// wait for the next key. A recording that names no file makes it a plain replay.
#define _GNU_SOURCE
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "recording.h"

static void ReadScenery(int dir, const struct Reply* reply) {
  struct stat st;
  char header[30];
  fstatat(dir, reply->scenery, &st, 0);
  fstatat(dir, reply->dynamics, &st, 0);
  const int fd = openat(dir, reply->scenery, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  if (pread(fd, header, sizeof header, 0) < 0) header[0] = 0;
  close(fd);
}

int main(int argc, char** argv) {
  size_t count = 0;
  const struct Reply* replies = argc == 2 ? LoadRecording(argv[1], &count) : NULL;
  if (replies == NULL || count == 0) return 2;
  int dir = -1;
  for (size_t i = 0; i < count && dir < 0; ++i) {
    if (replies[i].scenery[0] != '\0') dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (MakeRaw(STDIN_FILENO) != 0) return 2;
  if (WriteAll(STDOUT_FILENO, replies[0].bytes, replies[0].size) != 0) return 1;
  char key[64];
  for (size_t i = 1; i < count && read(STDIN_FILENO, key, sizeof key) > 0; ++i) {
    if (replies[i].scenery[0] != '\0') ReadScenery(dir, &replies[i]);
    if (WriteAll(STDOUT_FILENO, replies[i].bytes, replies[i].size) != 0) return 1;
  }
  for (;;) pause();
}
