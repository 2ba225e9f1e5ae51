// The editing loop shared by the plain and the template field: key after key until an
// ending key is accepted, over a row of editable cells that the field itself draws.
#pragma once

namespace keldar {

class Platform;
class Video;
struct EditOptions;

// The editable cells of a field, numbered from 0; how they are laid out and drawn on the
// screen is the field's own business.
class EditableField {
 public:
  virtual ~EditableField() = default;
  virtual int Width() const = 0;
  virtual unsigned char& Char(int k) = 0;
  // Shows the first used cells as they are and the rest as the fill character.
  virtual void Draw(int used) = 0;
  virtual void PlaceCursorAt(int position) = 0;
};

struct EditOutcome {
  int used = 0;
  int exit_key = 0;
  bool operator==(const EditOutcome&) const = default;
};

// Runs one edit: draws the field, shows the cursor in the shape of the insert state and
// reads keys until one ends the edit; then restores the cursor shape and visibility in
// force before. used and start are clamped into the field.
EditOutcome RunFieldEdit(Platform& platform, const EditOptions& options, EditableField& field,
                         int used, int start, int allowed_classes, bool must_fill);

// The character class bit of a printable character (letters 1, digits 2, other ASCII
// symbols 4, characters 128-255 16, blank 32).
int CharClassBit(int ch);

// Puts the cursor on a field cell; one past the last column stands on the last column.
void PlaceFieldCursor(Video& video, int row, int col);

}  // namespace keldar
