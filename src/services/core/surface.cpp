/*
 * Queues input events in the order they are delivered and tracks the pointer from its reports.
 */
#include "services/core/surface.h"

#include <algorithm>

namespace keldar {

Surface::Surface(int rows) : grid_(rows) {}
Surface::~Surface() = default;

void Surface::CountPress(int button) {
  if (button == InputEvent::kLeft) ++presses_.left;
  if (button == InputEvent::kRight) ++presses_.right;
}

void Surface::Deliver(const InputEvent& event) {
  pending_.push_back(event);
  if (event.IsKey()) return;
  report_delivered_ = true;
  // Only the pointer is clamped (row 0 becomes 1); the queued event keeps its raw cell.
  pointer_row_ = std::clamp(event.row, 1, grid_.Rows());
  pointer_col_ = std::clamp(event.col, 1, CellGrid::kColumns);
}

}  // namespace keldar
