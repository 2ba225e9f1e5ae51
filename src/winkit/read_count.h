// ReadCount: a sign of life while a long read of the directory goes on, the count of the
// names read so far in the window that will hold the result.
#pragma once

#include <vector>

#include "services/core/cell_grid.h"
#include "services/core/ticks.h"
#include "services/dos/held_directory.h"

namespace keldar {

class Platform;

// The row of a window's interior where the count stands, the columns it may fill and the
// window's colours.
struct CountPlace {
  int row = 1;
  int left = 1;
  int right = 1;
  int attribute = 0;
};

// While it lives, each read of the platform's directory is watched. What was drawn goes to
// the screen as soon as the read shows that it will take long: at its start for a
// directory of many entries, by their size, or once the read has gone on for a moment.
// A read that lasts longer than about 0.3 s shows the count of the names read so far,
// centred at the place, refreshed a few times a second. When the watch ends, the cells the
// count covered are as they were, so that the result is drawn on the window as it stood.
// A short read shows nothing and sends nothing.
class ReadCount {
 public:
  ReadCount(Platform& platform, CountPlace place);
  ~ReadCount();
  ReadCount(const ReadCount&) = delete;
  ReadCount& operator=(const ReadCount&) = delete;

 private:
  void OnProgress(const dos::ReadProgress& progress);
  void DrawCount(std::size_t names);

  Platform& platform_;
  const CountPlace place_;
  bool read_begun_ = false;  // set by the read's first report
  Nanos read_began_at_ = 0;
  bool sent_ = false;      // what was drawn went to the screen
  bool counting_ = false;  // the count is shown; covered_ holds what it covers
  Nanos drawn_at_ = 0;
  std::vector<Cell> covered_;
  HeldDirectory::ReadWatch watch_;  // last: it calls OnProgress, which uses the members above
};

}  // namespace keldar
