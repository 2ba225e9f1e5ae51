// EditTemplateField: a field with fixed literal cells between its input cells, as in a
// date or a telephone number; only the input cells are edited and the cursor skips the
// literals.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/core/video.h"
#include "services/platform.h"
#include "winkit/edit_field.h"
#include "winkit/edit_options.h"
#include "winkit/field_editor.h"

namespace keldar {
namespace {

// In the template a blank marks an input cell and "#" an input cell that reads "0" when
// left empty; anything else is a literal.
bool IsInputCell(char t) { return t == ' ' || t == '#'; }

// The input cells, edited as one run of cells; the literals are drawn between them.
class TemplateField : public EditableField {
 public:
  TemplateField(Video& video, const EditOptions& options, std::string& text,
                const std::string& pattern, int width, int literal_attr, int attr)
      : video_(video),
        options_(options),
        text_(text),
        pattern_(pattern),
        width_(width),
        literal_attr_(static_cast<std::uint8_t>(literal_attr)),
        attr_(static_cast<std::uint8_t>(attr)),
        row_(video.Cursor().row),
        col_(video.Cursor().col) {
    for (int i = 0; i < width_; ++i) {
      if (IsInputCell(pattern_[i])) {
        slots_.push_back(i);
      } else {
        text_[i] = pattern_[i];
      }
    }
  }

  int Width() const override { return static_cast<int>(slots_.size()); }
  unsigned char& Char(int k) override { return reinterpret_cast<unsigned char&>(text_[slots_[k]]); }

  void Draw(int used) override {
    const unsigned char fill = options_.fill;
    int k = 0;
    for (int i = 0; i < width_; ++i) {
      const auto ch = static_cast<unsigned char>(text_[i]);
      if (!IsInputCell(pattern_[i])) {
        video_.PutCell(row_, col_ + i, Cell{ch, literal_attr_});
      } else {
        video_.PutCell(row_, col_ + i, Cell{k < used ? ch : fill, attr_});
        ++k;
      }
    }
  }

  // Past the last input cell the cursor stands just behind it.
  void PlaceCursorAt(int position) override {
    PlaceFieldCursor(video_, row_, col_ + CellOf(position));
  }

  // The number of input cells before a cell of the field: the editing position there.
  int InputCellsBefore(int cell) const {
    return static_cast<int>(std::lower_bound(slots_.begin(), slots_.end(), cell) - slots_.begin());
  }

  // Fills the unused input cells as the template says, then hands the input cells in
  // order to output.
  void Finish(int used, std::string& output) {
    for (int k = used; k < Width(); ++k) {
      text_[slots_[k]] = pattern_[slots_[k]] == '#' ? '0' : ' ';
    }
    const int n = std::min(Width(), static_cast<int>(output.size()));
    for (int k = 0; k < n; ++k) output[k] = text_[slots_[k]];
  }

 private:
  int CellOf(int position) const {
    if (position < Width()) return slots_[position];
    return slots_.empty() ? 0 : slots_.back() + 1;
  }

  Video& video_;
  const EditOptions& options_;
  std::string& text_;
  const std::string& pattern_;
  const int width_;
  const std::uint8_t literal_attr_;
  const std::uint8_t attr_;
  const int row_;
  const int col_;
  std::vector<int> slots_;
};

}  // namespace

TemplateEditResult LineEditor::EditTemplateField(std::string text, int used_length,
                                                 std::string_view template_text, std::string output,
                                                 int allowed_classes, int must_fill,
                                                 int literal_attribute, int attribute) {
  const int width = static_cast<int>(std::min(text.size(), template_text.size()));
  if (width == 0) return {std::move(text), used_length, std::move(output), 0};
  // The template is copied before the text is touched: it may view the same characters.
  const std::string pattern(template_text.substr(0, width));
  TemplateField field(platform_.video, options_, text, pattern, width, literal_attribute,
                      attribute);
  const int start = options_.start_position;
  const EditOutcome outcome = RunFieldEdit(
      platform_, options_, field, field.InputCellsBefore(std::clamp(used_length, 0, width)),
      start != 0 ? field.InputCellsBefore(start - 1) : 0, allowed_classes, must_fill != 0);
  field.Finish(outcome.used, output);
  field.Draw(field.Width());
  return {std::move(text), width, std::move(output), outcome.exit_key};
}

}  // namespace keldar
