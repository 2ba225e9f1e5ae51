// Mouse reports to input events: buttons 0, 1, 2 of the report are left, middle and
// right; motion bit 32 makes a move; wheel bit 64 with button 0 or 1 is a notch up or
// down. The sideways wheel (66, 67), the extra buttons (128 and up) and the modifier bits
// are ignored.
#include "services/terminal/mouse_reports.h"

#include <algorithm>

#include "services/terminal/terminal_keys.h"

namespace keldar {

namespace {

constexpr int kMaxCoordinate = 10000;
constexpr int kMotion = 32, kWheel = 64, kExtraButtons = 128;

enum class Edge { Press, Release };

std::optional<InputEvent> Report(int code, int col, int row, Edge edge) {
  if (code < 0 || col < 1 || row < 1 || (code & kExtraButtons)) return std::nullopt;
  row = std::min(row, kMaxCoordinate);
  col = std::min(col, kMaxCoordinate);
  if (code & kWheel) {
    // A notch is never released, nor reported as a motion.
    if (edge == Edge::Release || (code & kMotion) || (code & 3) > 1) return std::nullopt;
    const int notch = (code & 3) == 0 ? InputEvent::kWheelUp : InputEvent::kWheelDown;
    return InputEvent::Wheel(notch, row, col);
  }
  if (code & kMotion) return InputEvent::Move(row, col);
  if ((code & 3) == 3) return std::nullopt;  // no button
  const int button = (code & 3) + 1;
  return edge == Edge::Press ? InputEvent::Press(button, row, col)
                             : InputEvent::Release(button, row, col);
}

}  // namespace

std::optional<InputEvent> SgrMouseReport(std::string_view params, unsigned char final) {
  const std::optional<SequenceNumbers> n = ParseNumbers(params, 3);
  if (!n || n->count != 3) return std::nullopt;
  return Report(n->values[0], n->values[1], n->values[2],
                final == 'm' ? Edge::Release : Edge::Press);
}

std::optional<InputEvent> LegacyMouseReport(int code, int col, int row) {
  return Report(code, col, row, Edge::Press);
}

}  // namespace keldar
