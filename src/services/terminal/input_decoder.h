// Turns the bytes a terminal sends (keys as xterm, the Linux console, tmux and screen send
// them, text typed in the locale's character set, SGR mouse reports) into input events
// with the PC's character and scan codes.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "services/core/input_event.h"
#include "services/terminal/typed_text.h"

namespace keldar {

// Which answers to the device attributes requests (terminal_query.h) came among the input.
struct DeviceAnswers {
  bool secondary = false;
  bool primary = false;
};

class InputDecoder {
 public:
  // Typed text is read in the given character set (UTF-8 unless told otherwise).
  explicit InputDecoder(TypedText typed = {}) : typed_(std::move(typed)) {}

  // Decodes the bytes into every event they complete. An incomplete sequence at the end is
  // kept for the next call.
  std::vector<InputEvent> Feed(const unsigned char* data, std::size_t size);
  // True when bytes are held back waiting for the rest of a sequence (a lone Escape).
  bool Pending() const;
  // Called when no further byte came within the escape wait: a held-back lone Escape
  // becomes the Escape key (the events returned); any other incomplete sequence is dropped.
  std::vector<InputEvent> Timeout();
  // The answers decoded since the last call, which clears them: they are no events.
  DeviceAnswers TakeAnswers() { return std::exchange(answers_, DeviceAnswers{}); }

 private:
  TypedText typed_;
  std::vector<unsigned char> held_;
  DeviceAnswers answers_;
};

}  // namespace keldar
