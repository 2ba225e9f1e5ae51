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

void Report(int code, int col, int row, Edge edge, std::vector<InputEvent>& out) {
  if (code < 0 || col < 1 || row < 1 || (code & kExtraButtons)) return;
  row = std::min(row, kMaxCoordinate);
  col = std::min(col, kMaxCoordinate);
  if (code & kWheel) {
    // A notch is never released, nor reported as a motion.
    if (edge == Edge::Release || (code & kMotion) || (code & 3) > 1) return;
    const int notch = (code & 3) == 0 ? InputEvent::kWheelUp : InputEvent::kWheelDown;
    out.push_back(InputEvent::Wheel(notch, row, col));
    return;
  }
  if (code & kMotion) {
    out.push_back(InputEvent::Move(row, col));
    return;
  }
  if ((code & 3) == 3) return;  // no button
  const int button = (code & 3) + 1;
  out.push_back(edge == Edge::Press ? InputEvent::Press(button, row, col)
                                    : InputEvent::Release(button, row, col));
}

}  // namespace

void SgrMouseReport(std::string_view params, unsigned char final, std::vector<InputEvent>& out) {
  int n[3];
  int count = 0;
  if (!ParseNumbers(params, n, 3, count) || count != 3) return;
  Report(n[0], n[1], n[2], final == 'm' ? Edge::Release : Edge::Press, out);
}

void LegacyMouseReport(int code, int col, int row, std::vector<InputEvent>& out) {
  Report(code, col, row, Edge::Press, out);
}

}  // namespace keldar
