#include "services/core/surface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace keldar {

CellGrid::CellGrid(int rows) : rows_(rows), cells_(std::size_t(rows) * kColumns) {}

Surface::Surface(int rows) : grid_(rows) {}
Surface::~Surface() = default;

void Surface::Deliver(const InputEvent& event) {
  pending_.push_back(event);
  if (event.kind == InputEvent::Kind::Key) return;
  pointer_row_ = std::clamp(event.row, 1, grid_.Rows());
  pointer_col_ = std::clamp(event.col, 1, CellGrid::kColumns);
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
