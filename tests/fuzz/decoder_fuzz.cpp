// Fuzz target: any bytes, cut into any pieces, decode into well-formed events only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "services/terminal/input_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how the rest is cut into reads.
  const std::size_t piece = 1 + data[0] % 17;
  keldar::InputDecoder decoder;
  std::vector<keldar::InputEvent> events;
  for (std::size_t i = 1; i < size; i += piece) {
    const std::size_t n = i + piece <= size ? piece : size - i;
    decoder.Feed(data + i, n, events);
    if (data[i] % 5 == 0) decoder.Timeout(events);
  }
  decoder.Timeout(events);
  for (const keldar::InputEvent& e : events) {
    if (e.ch < 0 || e.ch > 255 || e.scan < 0 || e.scan > 255) std::abort();
    if (e.kind != keldar::InputEvent::Kind::Key && (e.row < 1 || e.col < 1)) std::abort();
  }
  return 0;
}
