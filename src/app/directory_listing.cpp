// --list: prints every scenery the picker lists, one line each, and the files it leaves
// out. A large directory makes a long list, so each line is appended straight to the
// output.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "app/directory_glance.h"
#include "app/json_text.h"
#include "app/script_modes.h"
#include "app/settings_report.h"
#include "record/config_record.h"
#include "record/record_format.h"
#include "services/core/shown_text.h"
#include "services/platform.h"

namespace keldar {

namespace {

// Room for the longest DOS name: 8 characters, the dot and 3 more.
constexpr std::size_t kNameColumn = 12;
// Marks on a line. Before the name: the loaded scenery, and one that needs more than the
// record has. After a value: a saturated value. A legend under the list explains them.
constexpr char kLoadedMark = '*';
// Set by RaisedBy, so it needs a record that could be read.
constexpr char kNeedsMoreMark = '>';
constexpr char kSaturatedMark = '+';

// Appends the value's decimal digits, right-aligned in a field of the width.
void AddNumber(std::string& text, long value, std::size_t width = 0) {
  // A 64-bit long takes at most 19 digits and a sign, so the conversion always fits.
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  if (length < width) text.append(width - length, ' ');
  // A value wider than the field is written whole and pushes the line out; Measure picks widths
  // that prevent this.
  text.append(digits, length);
}

// Appends the word, right-aligned in a field of the width.
void AddWord(std::string& text, std::string_view word, std::size_t width) {
  if (word.size() < width) text.append(width - word.size(), ' ');
  text += word;
}

// Counts a minus sign too, as AddNumber does when it pads.
std::size_t DigitCount(long value) {
  char digits[24];
  return static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr -
                                  digits);
}

// The width of each number column: the widest of its heading and its values.
struct Widths {
  // The starting widths are the least ones: STATIC and DYNAMIC need 6 and 7 for their headings,
  // and 5 leaves room for ".SC1", ".DY1" and "none". Measure only widens them, so a size of 123456
  // makes its column 6 wide.
  std::size_t static_size = 5, dynamic_size = 5, static_value = 6, dynamic_value = 7;
};

// Which marks the list used, for its legend.
struct MarksUsed {
  // AddLine sets these and AddLegend reads them, so the legend has to come after the last line.
  bool loaded = false, needs_more = false, saturated = false;
};

// What the list shows of a scenery whose files could be read.
struct Row {
  // A reference into the glance's listing, so a Row must not outlive the glance.
  const SceneryDetails& details;
  LoadValues values;
  RaisedValues raised;
  bool loaded;
  bool kept_unknown;  // no dynamic file, and the record's DYNAMIC, which it keeps, unknown
};

// Writes one glance as text or as JSON; both take their figures from RowOf, so they cannot differ.
// It keeps references to the glance and to the converter, which must outlive it.
class Listing {
 public:
  Listing(const DirectoryGlance& glance, const ShownText& shown) : glance_(glance), shown_(shown) {
    // Stays empty without a record or with a blank NAME, and then no scenery is marked.
    if (glance.record) loaded_ = LoadedSceneryName(*glance.record);
  }

  std::string Text() const {
    // A pass of its own before any output, because the heading already needs the final widths.
    const Widths widths = Measure();
    std::string out;
    // A guess at the length that saves copying while the text grows; 1000 sceneries reserve 80256
    // bytes. A longer text still fits.
    out.reserve(glance_.listing.sceneries.size() * 80 + 256);
    AddHeading(out, widths);
    MarksUsed marks;
    for (const ListedScenery& scenery : glance_.listing.sceneries) {
      AddLine(out, scenery, widths, marks);
    }
    AddLegend(out, marks);
    if (!glance_.listing.left_out.empty()) {
      out += "\nLeft out of the list:\n";
      for (const dos::LeftOutEntry& entry : glance_.listing.left_out) {
        out += shown_.FromSystem(entry.host) + ": " + LeftOutWords(entry, shown_) + "\n";
      }
    }
    return out;
  }

  // Each member is present in every document, with null or an empty array where there is nothing
  // to tell. The record_error argument is used only when the record could not be read.
  std::string Json(const std::string& record_error) const {
    std::string out;
    out.reserve(glance_.listing.sceneries.size() * 400 + 256);
    out += "{\"path\": " + JsonString(glance_.dos_path) + ", \"record\": ";
    if (glance_.record) {
      out += '{';
      out += SettingsJsonMembers(*glance_.record);
      out += "}, \"record_error\": null";
    } else {
      out += "null, \"record_error\": " + JsonSystemString(record_error);
    }
    out += ", \"sceneries\": [";
    const char* separator = "\n";
    for (const ListedScenery& scenery : glance_.listing.sceneries) {
      out += separator;
      AddJson(out, scenery);
      separator = ",\n";
    }
    out += "\n], \"left_out\": [";
    separator = "\n";
    for (const dos::LeftOutEntry& entry : glance_.listing.left_out) {
      // The other reasons have no twin, so the member is null for them.
      const bool twin = entry.why == dos::LeftOutEntry::Why::CaseTwin;
      out += separator;
      out += "{\"file\": " + JsonSystemString(entry.host) + ", \"reason\": \"" +
             LeftOutKind(entry.why) +
             "\", \"twin\": " + (twin ? JsonSystemString(entry.twin) : std::string("null")) + "}";
      separator = ",\n";
    }
    out += "\n]}\n";
    return out;
  }

 private:
  // The scenery must have details; callers test that first. The last member tells that PlanOf had
  // to take 0 for an unknown DYNAMIC, a number that must not be shown as the record's.
  Row RowOf(const ListedScenery& scenery) const {
    const LoadValues values = PlanOf(*scenery.details, glance_.record);
    return {*scenery.details, values, RaisedBy(values, glance_.record), scenery.name == loaded_,
            values.dynamic_kept && !glance_.record};
  }

  Widths Measure() const {
    Widths widths;
    for (const ListedScenery& scenery : glance_.listing.sceneries) {
      // Such a line has words in place of the number columns.
      if (!scenery.details) continue;
      const Row row = RowOf(scenery);
      widths.static_size = std::max(widths.static_size, DigitCount(row.details.sizes.static_size));
      widths.dynamic_size =
          std::max(widths.dynamic_size, DigitCount(row.details.sizes.dynamic_size));
      widths.static_value = std::max(widths.static_value, DigitCount(row.values.static_written));
      widths.dynamic_value = std::max(widths.dynamic_value, DigitCount(row.values.dynamic_written));
    }
    return widths;
  }

  static void AddHeading(std::string& out, const Widths& widths) {
    out += "   NAME";
    // Fills the name column and the gap of two after it, less the 4 letters of NAME: 10 blanks.
    // The three blanks before NAME stand over the two marks and their gap.
    out.append(kNameColumn + 2 - 4, ' ');
    out += "TEXT";
    out.append(static_cast<std::size_t>(kSceneryTextLength) + 2 - 4, ' ');
    AddWord(out, ".SC1", widths.static_size);
    out += "  ";
    AddWord(out, ".DY1", widths.dynamic_size);
    out += "  ";
    AddWord(out, "STATIC", widths.static_value);
    out += "  ";
    AddWord(out, "DYNAMIC", widths.dynamic_value);
    out += '\n';
  }

  // Adds the scenery's line: its marks, name, text and sizes and the values LOAD writes for
  // it, each saturated one marked.
  void AddLine(std::string& out, const ListedScenery& scenery, const Widths& widths,
               MarksUsed& marks) const {
    const std::optional<Row> row =
        scenery.details ? std::optional<Row>(RowOf(scenery)) : std::nullopt;
    const bool needs_more = row && row->raised.Any();
    const bool loaded = scenery.name == loaded_;
    // Each mark has a column of its own, so a scenery can carry both and the names still line up.
    out += loaded ? kLoadedMark : ' ';
    out += needs_more ? kNeedsMoreMark : ' ';
    out += ' ';
    // Added up over all lines; a later line without the mark must not clear it.
    marks.loaded |= loaded;
    marks.needs_more |= needs_more;
    out += shown_.FromCp437(scenery.name);
    // Counts the characters of the DOS name, not the bytes of the converted one, which can be
    // more. "ALPS.SC1" has 8 and gets 6 blanks. The min keeps the unsigned subtraction from
    // wrapping on a longer name, which still gets two.
    out.append(kNameColumn + 2 - std::min(kNameColumn, scenery.name.size()), ' ');
    if (!row) {
      out += "cannot be read: " + FailureWords(scenery.details) + "\n";
      return;
    }
    const SceneryFileSizes& sizes = row->details.sizes;
    // Nothing is padded here: the columns after it line up because the text is expected to fill
    // kSceneryTextLength characters, as the heading assumes.
    out += shown_.FromCp437(row->details.text);
    out += "  ";
    AddNumber(out, sizes.static_size, widths.static_size);
    out += "  ";
    if (sizes.has_dynamic) {
      AddNumber(out, sizes.dynamic_size, widths.dynamic_size);
    } else {
      // Tells a scenery without a dynamic file from one whose file is empty, which shows 0.
      AddWord(out, "none", widths.dynamic_size);
    }
    out += "  ";
    AddNumber(out, row->values.static_written, widths.static_value);
    // The mark and the blank after it take the two places that the heading leaves between STATIC
    // and DYNAMIC.
    out += row->values.StaticSaturated() ? kSaturatedMark : ' ';
    out += ' ';
    if (row->kept_unknown) {
      // The value would be the 0 that PlanOf assumed, so a word stands here instead.
      AddWord(out, "kept", widths.dynamic_value);
    } else {
      AddNumber(out, row->values.dynamic_written, widths.dynamic_value);
    }
    out += row->values.DynamicSaturated() ? kSaturatedMark : ' ';
    marks.saturated |= row->values.StaticSaturated() || row->values.DynamicSaturated();
    // Takes off the blank of an unused last mark. The value before it is never blank, so the cut
    // stays within this line.
    out.erase(out.find_last_not_of(' ') + 1);
    out += '\n';
  }

  // Explains only the marks that were used, and adds not even the empty line when there were none.
  void AddLegend(std::string& out, const MarksUsed& marks) const {
    if (!marks.loaded && !marks.needs_more && !marks.saturated) return;
    out += '\n';
    if (marks.loaded) {
      out += kLoadedMark;
      out += " loaded: the record's NAME\n";
    }
    if (marks.needs_more) {
      // The record is there whenever this mark was used, because RaisedBy raises nothing without
      // one.
      const ShownSettings& r = *glance_.record;
      out += kNeedsMoreMark;
      out += " LOAD raises the record's STATIC (" + std::to_string(r.static_memory) +
             ") or DYNAMIC (" + std::to_string(r.dynamic_memory) + ")\n";
    }
    if (marks.saturated) {
      out += kSaturatedMark;
      out += " saturated: the scenery needs more than the " + std::to_string(kLargestWordValue) +
             " a memory word holds\n";
    }
  }

  // A scenery that cannot be read has only its name and an error; the others have no error member,
  // which tells the two kinds apart.
  void AddJson(std::string& out, const ListedScenery& scenery) const {
    out += "{\"name\": " + JsonString(scenery.name);
    if (!scenery.details) {
      out += ", \"error\": " + JsonSystemString(FailureWords(scenery.details)) + "}";
      return;
    }
    const Row row = RowOf(scenery);
    const SceneryFileSizes& sizes = row.details.sizes;
    // The member text brings its own comma, quotes and colon, so these helpers must come after the
    // name has been written.
    const auto number = [&](const char* member, long value) {
      out += member;
      AddNumber(out, value);
    };
    const auto number_or_null = [&](const char* member, bool known, long value) {
      out += member;
      if (known) {
        AddNumber(out, value);
      } else {
        out += "null";
      }
    };
    const auto flag = [&](const char* member, bool value) {
      out += member;
      out += value ? "true" : "false";
    };
    out += ", \"text\": " + JsonString(row.details.text);
    number(", \"static_size\": ", sizes.static_size);
    number_or_null(", \"dynamic_size\": ", sizes.has_dynamic, sizes.dynamic_size);
    number(", \"static\": ", row.values.static_written);
    // Both dynamic values are null when the kept DYNAMIC is unknown, where the text list says
    // "kept".
    number_or_null(", \"dynamic\": ", !row.kept_unknown, row.values.dynamic_written);
    number(", \"static_needed\": ", row.values.static_needed);
    number_or_null(", \"dynamic_needed\": ", !row.kept_unknown, row.values.dynamic_needed);
    flag(", \"static_saturated\": ", row.values.StaticSaturated());
    flag(", \"dynamic_saturated\": ", row.values.DynamicSaturated());
    flag(", \"dynamic_kept\": ", row.values.dynamic_kept);
    flag(", \"loaded\": ", row.loaded);
    flag(", \"needs_more_static\": ", row.raised.static_memory);
    flag(", \"needs_more_dynamic\": ", row.raised.dynamic_memory);
    out += '}';
  }

  const DirectoryGlance& glance_;
  const ShownText& shown_;
  std::string loaded_;
};

}  // namespace

// Only a directory that cannot be read makes this fail. A record that cannot be read leaves the
// status at 0 and puts its message in err beside the full list.
ScriptOutcome ListDirectory(Platform& platform, bool json) {
  const DirectoryGlance glance = LookAtDirectory(platform);
  if (glance.listing.read_error != 0) {
    return {.status = 1,
            .out = "",
            .err = MessageLine(platform.directory.UserName() + ": " +
                               std::strerror(glance.listing.read_error))};
  }
  // A list without its record still lists every scenery; it just marks none.

  std::string record_error;
  std::string err;
  if (!glance.record) {
    // Kept without the note in brackets, because the JSON carries it as record_error; the note is
    // added for err only.
    record_error =
        OpenFailureReport(ShownRecordName(platform), glance.record.error(), glance.record.cause());
    err = MessageLine(record_error + " (nothing in the list is marked loaded)");
  }
  const ShownText shown;
  // Keeps references to the two objects above, which therefore have to be named variables that
  // live until the text is made.
  const Listing listing(glance, shown);
  return {.status = 0, .out = json ? listing.Json(record_error) : listing.Text(), .err = err};
}

}  // namespace keldar
