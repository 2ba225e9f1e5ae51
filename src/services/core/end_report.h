// What the program tells the user after the screen is given back.
#pragma once

#include <string>

namespace keldar {

// Keeps a line for the user, shown once the program's screen is given back (on the
// terminal: on the error output, after the terminal is restored, as "keldar: " and the
// line). The screen itself stays as it is.
void ReportAtEnd(const std::string& line);

}  // namespace keldar
