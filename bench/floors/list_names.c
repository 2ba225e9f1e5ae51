// list_names: the least opening keldar's picker can cost, as its floor: one getdents64 pass
// over the current directory that counts the names ending in .SC1 (any case) and touches
// nothing else.
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(void) {
  const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return 1;
  static char buf[1 << 15];
  long count = 0;
  ssize_t n;
  while ((n = getdents64(dir, buf, sizeof buf)) > 0) {
    for (ssize_t at = 0; at < n;) {
      const struct dirent64* d = (const struct dirent64*)(buf + at);
      at += d->d_reclen;
      const size_t length = strlen(d->d_name);
      if (length > 4 && strcasecmp(d->d_name + length - 4, ".SC1") == 0) ++count;
    }
  }
  if (n < 0) return 1;
  printf("%ld\n", count);
  return 0;
}
