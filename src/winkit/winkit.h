// Text-mode window kit: framed windows, the two-choice prompt and the line-input field.
//
//   pb_1.h        DrawWindow, the exploding window with frame, title and shadow
//   ask_choice.h  AskChoice, two buttons answered by key or mouse
//   edit_field.h  EditField and its options, the line-input field editor
#pragma once

#include "winkit/ask_choice.h"
#include "winkit/edit_field.h"
#include "winkit/pb_1.h"
