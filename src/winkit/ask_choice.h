// The two-choice prompt: EDIT/LOAD or YES/NO buttons, answered by key or mouse click.
#pragma once

namespace keldar {

void AskChoice(const int& row, int& choice, const int& attribute);

}  // namespace keldar
