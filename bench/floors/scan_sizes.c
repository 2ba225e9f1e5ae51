// scan_sizes: the least a survey of the current directory's scenery sizes can do, as the
// floor keldar --show is measured against: one getdents64 pass, each entry matched on its
// bytes as an 8.3 name ending in .SC1 or .DY1 (any case), fstatat on the matching names
// only, and the largest size of each kind printed.
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// The kind of a name: 1 for NAME.SC1, 2 for NAME.DY1 (a base of 1 to 8 bytes), else 0.
static int Kind(const char* name) {
  const size_t length = strlen(name);
  if (length < 6 || length > 12 || name[length - 4] != '.') return 0;
  const char* ext = name + length - 3;
  const char a = (char)(ext[0] & ~0x20), b = (char)(ext[1] & ~0x20);
  if (a == 'S' && b == 'C' && ext[2] == '1') return 1;
  if (a == 'D' && b == 'Y' && ext[2] == '1') return 2;
  return 0;
}

int main(void) {
  const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return 1;
  static char buf[1 << 15];
  long long largest[3] = {0, 0, 0};
  ssize_t n;
  while ((n = getdents64(dir, buf, sizeof buf)) > 0) {
    for (ssize_t at = 0; at < n;) {
      const struct dirent64* d = (const struct dirent64*)(buf + at);
      at += d->d_reclen;
      const int kind = Kind(d->d_name);
      struct stat st;
      if (kind == 0 || fstatat(dir, d->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
      if (st.st_size > largest[kind]) largest[kind] = st.st_size;
    }
  }
  if (n < 0) return 1;
  printf("LARGEST STATIC   %lld\nLARGEST DYNAMIC  %lld\n", largest[1], largest[2]);
  return 0;
}
