// Turns the bytes a terminal sends (keys as xterm, the Linux console, tmux and screen send
// them, typed UTF-8, SGR mouse reports) into input events with the PC's character and
// scan codes.
#pragma once

#include <cstddef>
#include <vector>

#include "services/core/input_event.h"

namespace keldar {

class InputDecoder {
 public:
  // Decodes the bytes into every event they complete. An incomplete sequence at the end is
  // kept for the next call.
  std::vector<InputEvent> Feed(const unsigned char* data, std::size_t size);
  // True when bytes are held back waiting for the rest of a sequence (a lone Escape).
  bool Pending() const;
  // Called when no further byte came within the escape wait: a held-back lone Escape
  // becomes the Escape key (the events returned); any other incomplete sequence is dropped.
  std::vector<InputEvent> Timeout();

 private:
  std::vector<unsigned char> held_;
};

}  // namespace keldar
