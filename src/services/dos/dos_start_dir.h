// The directory that the program's directory prefix stands for. CurrentDir holds the
// working directory it reports, by its host path and by the parts of its DOS rendering,
// so that a name beginning with that rendering resolves inside the real directory. The
// rendering alone could name another one: characters without a code page 437 form all
// show as "?", and a "\" inside a host name reads as a separator.
#pragma once

#include <string>
#include <vector>

namespace keldar::dos {

struct StartDirectory {
  std::string host;                // its path, as the system gives it
  std::vector<std::string> parts;  // the parts of its DOS rendering, root first
};

}  // namespace keldar::dos
