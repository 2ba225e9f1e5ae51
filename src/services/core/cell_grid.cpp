/*
 * Allocates all cells at once, each a blank in attribute 0x07.
 */
#include "services/core/cell_grid.h"

namespace keldar {

CellGrid::CellGrid(int rows) : rows_(rows), cells_(std::size_t(rows) * kColumns) {}

}  // namespace keldar
