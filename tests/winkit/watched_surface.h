// A memory surface that notes the cursor and the pointer each time the program waits for
// input, so that tests see the state a user sees while a dialogue waits.
#pragma once

#include <string>
#include <vector>

#include "services/core/input.h"
#include "support/memory_surface.h"

namespace keldar {

class WatchedSurface : public MemorySurface {
 public:
  struct Seen {
    CursorState cursor;
    bool pointer_shown;
    std::string row_text;  // the watched row, when one is set
    std::string row_attrs;
  };

  using MemorySurface::MemorySurface;

  // The input whose pointer each wait notes as shown or not (none: never shown).
  void WatchPointer(const Input& input) { input_ = &input; }

  std::vector<InputEvent> AwaitInput(Nanos deadline) override {
    seen.push_back({Cursor(), input_ != nullptr && input_->PointerVisible(),
                    watch_row > 0 ? Text(watch_row) : "", watch_row > 0 ? Attrs(watch_row) : ""});
    return MemorySurface::AwaitInput(deadline);
  }

  std::vector<bool> PointerShownWhileWaiting() const {
    std::vector<bool> out;
    for (const Seen& s : seen) out.push_back(s.pointer_shown);
    return out;
  }

  int watch_row = 0;
  std::vector<Seen> seen;

 private:
  const Input* input_ = nullptr;
};

}  // namespace keldar
