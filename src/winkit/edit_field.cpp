// EditField: the plain line-input field, every cell of the caller's string editable.
#include "winkit/edit_field.h"

#include <string>

#include "services/core/surface.h"
#include "winkit/edit_options.h"
#include "winkit/field_editor.h"

namespace keldar {
namespace {

// The caller's string itself, shown from the cell where the cursor stood at the call.
class PlainField : public EditableField {
 public:
  PlainField(std::string& text, int attr)
      : text_(text),
        attr_(attr & 0xFF),
        row_(ActiveSurface().Cursor().row),
        col_(ActiveSurface().Cursor().col) {}

  int Width() const override { return static_cast<int>(text_.size()); }
  unsigned char& Char(int k) override { return reinterpret_cast<unsigned char&>(text_[k]); }

  void Draw(int used) override {
    const unsigned char fill = CurrentEditOptions().fill;
    for (int k = 0; k < Width(); ++k) {
      PutFieldCell(row_, col_ + k, k < used ? Char(k) : fill, attr_);
    }
  }

  void PlaceCursorAt(int position) override { PlaceFieldCursor(row_, col_ + position); }

 private:
  std::string& text_;
  const int attr_;
  const int row_;
  const int col_;
};

}  // namespace

void EditField(std::string& text, int& used_length, const int& allowed_classes,
               const int& must_fill, const int& attribute, int& exit_key) {
  if (text.empty()) {
    exit_key = 0;
    return;
  }
  PlainField field(text, attribute);
  const int start = CurrentEditOptions().start_position;
  const EditOutcome outcome =
      RunFieldEdit(field, used_length, start != 0 ? start - 1 : 0, allowed_classes, must_fill != 0);
  exit_key = outcome.exit_key;
  used_length = outcome.used;
}

}  // namespace keldar
