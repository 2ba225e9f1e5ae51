// Linux errno values as the DOS error numbers the file services report.
#include "services/dos/dos_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace keldar::dos {
namespace {

// Several errno values share one number, so the way back is not possible: EACCES, EROFS and EISDIR
// are all 5. An errno of 0 still gives 31, as EPROTO does, so a caller has to know that a call
// failed before it converts.
TEST(DosErrors, ErrnoBecomesDosNumber) {
  struct Case {
    int err;
    int dos;
  };
  const Case cases[] = {
      {ENOENT, 2},  {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},      {EMFILE, 4},  {ENFILE, 4},
      {EACCES, 5},  {EPERM, 5},   {EROFS, 5},        {EISDIR, 5},     {ETXTBSY, 5}, {EBADF, 6},
      {EIO, 21},    {ENXIO, 21},  {ENODEV, 21},      {ENOMEDIUM, 21}, {ENOSPC, 39}, {EPROTO, 31},
      {ENOMEM, 8},  {EXDEV, 17},  {ESPIPE, 25},      {EBUSY, 32},     {EAGAIN, 32}, {EEXIST, 80},
      {EDQUOT, 39}, {EFBIG, 39},  {EINVAL, 12},      {0, 31},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorFromErrno(c.err), c.dos) << c.err;
}

}  // namespace
}  // namespace keldar::dos
