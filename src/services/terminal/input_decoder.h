// Turns the bytes a terminal sends (keys as xterm, the Linux console, tmux and screen send
// them, typed UTF-8, SGR mouse reports) into input events with the PC's character and
// scan codes.
#pragma once

#include <cstddef>
#include <vector>

#include "services/core/surface.h"

namespace keldar {

class InputDecoder {
 public:
  // Decodes the bytes and appends every completed event. An incomplete sequence at the
  // end is kept for the next call.
  void Feed(const unsigned char* data, std::size_t size, std::vector<InputEvent>& out);
  // True when bytes are held back waiting for the rest of a sequence (a lone Escape).
  bool Pending() const;
  // Called when no further byte came within the escape wait: a held-back lone Escape
  // becomes the Escape key; any other incomplete sequence is dropped.
  void Timeout(std::vector<InputEvent>& out);

 private:
  std::vector<unsigned char> held_;
};

}  // namespace keldar
