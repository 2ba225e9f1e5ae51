// EditField: the plain line-input field, every cell of the caller's string editable.
#include "winkit/edit_field.h"

#include <cstdint>
#include <string>
#include <utility>

#include "services/core/video.h"
#include "services/platform.h"
#include "winkit/edit_options.h"
#include "winkit/field_editor.h"

namespace keldar {
namespace {

// The text itself, shown from the cell where the cursor stood at the call.
class PlainField : public EditableField {
 public:
  // Row and column are read from the cursor once, here, so the field must be built before anything
  // moves the cursor. The text and options are held by reference and must outlive it.
  PlainField(Video& video, const EditOptions& options, std::string& text, int attr)
      : video_(video),
        options_(options),
        text_(text),
        attr_(static_cast<std::uint8_t>(attr)),
        row_(video.Cursor().row),
        col_(video.Cursor().col) {}

  int Width() const override { return static_cast<int>(text_.size()); }
  // Hands out the character itself, so the editor's writes land directly in the text; unsigned, so
  // codes from 128 up stay positive.
  unsigned char& Char(int k) override { return reinterpret_cast<unsigned char&>(text_[k]); }

  // From used on the fill character is shown, but only on the screen: the text keeps what it holds
  // there.
  void Draw(int used) override {
    const unsigned char fill = options_.fill;
    for (int k = 0; k < Width(); ++k) {
      video_.PutCell(row_, col_ + k, Cell{k < used ? Char(k) : fill, attr_});
    }
  }

  void PlaceCursorAt(int position) override { PlaceFieldCursor(video_, row_, col_ + position); }

 private:
  Video& video_;
  const EditOptions& options_;
  std::string& text_;
  const std::uint8_t attr_;
  const int row_;
  const int col_;
};

}  // namespace

EditResult LineEditor::EditField(std::string text, int used_length, int allowed_classes,
                                 int must_fill, int attribute) {
  // With no cell to edit, the call returns at once with exit key 0, drawing nothing and reading no
  // key.
  if (text.empty()) return {std::move(text), used_length, 0};
  PlainField field(platform_.video, options_, text, attribute);
  // The option counts from 1 and the editor from 0: 5 becomes 4, while 0 and 1 both give 0. A
  // start beyond the used length is clamped by the edit loop.
  const int start = options_.start_position;
  const EditOutcome outcome =
      RunFieldEdit(platform_, options_, field, used_length, start != 0 ? start - 1 : 0,
                   allowed_classes, must_fill != 0);
  return {std::move(text), outcome.used, outcome.exit_key};
}

}  // namespace keldar
