// Checks made as another user, for tests that run as root: root may read every file, so
// only another user shows what the mode bits keep out.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace keldar::testing {

inline constexpr uid_t kOtherUser = 65534;

// Runs check in a child process that has become kOtherUser and returns the child's exit
// status, which is what check returned: 101 when the child could not become that user,
// -1 when no child ran or it did not exit.
inline int StatusAsOtherUser(const std::function<int()>& check) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
        setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
      _exit(101);
    }
    _exit(check());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace keldar::testing
