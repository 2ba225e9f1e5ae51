#include "services/core/surface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace keldar {

CellGrid::CellGrid(int rows) : rows_(rows), cells_(std::size_t(rows) * kColumns) {}

Surface::Surface(int rows) : grid_(rows) {}
Surface::~Surface() = default;

void Surface::MovePointer(int row, int col) {
  pointer_row_ = std::clamp(row, 1, grid_.Rows());
  pointer_col_ = std::clamp(col, 1, CellGrid::kColumns);
}

void Surface::Deliver(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key: keys_.push_back(event); break;
    case InputEvent::Kind::MousePress:
      MovePointer(event.row, event.col);
      if (event.button == 1) ++left_presses_;
      if (event.button == 3) ++right_presses_;
      break;
    case InputEvent::Kind::MouseRelease:
    case InputEvent::Kind::MouseMove: MovePointer(event.row, event.col); break;
  }
}

namespace {
Surface* active = nullptr;
}

void InstallSurface(Surface& surface) { active = &surface; }

Surface& ActiveSurface() {
  if (active == nullptr) {
    std::fputs("keldar: no surface installed\n", stderr);
    std::abort();
  }
  return *active;
}

}  // namespace keldar
