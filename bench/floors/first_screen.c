// first_screen RECORDING: the least a program that honours the locale and the terminal must
// do before its first screen, as the floor of keldar's start-up. It takes the locale's
// character set, reads the terminal's terminfo entry through the libtinfo keldar links, puts
// the terminal into raw mode, reads the 30 bytes of CONFIG.AD1 that the panel shows, and
// then sends the recording's first reply (keldar's own first screen) in one write. Then it
// waits to be killed, as keldar waits for the first key.
#define _GNU_SOURCE
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <term.h>
#include <unistd.h>

#include "recording.h"

int main(int argc, char** argv) {
  size_t count = 0;
  const struct Reply* replies = argc == 2 ? LoadRecording(argv[1], &count) : NULL;
  if (replies == NULL || count == 0) return 2;
  setlocale(LC_CTYPE, "");
  if (nl_langinfo(CODESET) == NULL) return 2;
  int status = 0;
  if (setupterm(NULL, STDOUT_FILENO, &status) != OK) return 2;
  if (MakeRaw(STDIN_FILENO) != 0) return 2;
  char record[30];
  const int fd = open("CONFIG.AD1", O_RDONLY | O_CLOEXEC);
  if (fd < 0 || read(fd, record, sizeof record) != (ssize_t)sizeof record) return 1;
  close(fd);
  if (WriteAll(STDOUT_FILENO, replies[0].bytes, replies[0].size) != 0) return 1;
  for (;;) pause();
}
