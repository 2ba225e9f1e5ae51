// A failed write of the record, shown to the user.
#pragma once

namespace keldar {

class Platform;

// Shows the DOS error number centred on row 22 (a blank or a minus sign before the
// digits, white on light blue) and leaves it there for a second, or until a key or a
// mouse button, which is taken.
void ShowWriteFailure(Platform& platform, int error);

}  // namespace keldar
