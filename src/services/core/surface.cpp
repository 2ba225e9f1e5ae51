#include "services/core/surface.h"

namespace keldar {

Surface::~Surface() = default;

}  // namespace keldar
