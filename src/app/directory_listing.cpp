// --list: every scenery the picker lists, one line each, and the files it leaves out.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "app/directory_glance.h"
#include "app/json_text.h"
#include "app/script_modes.h"
#include "record/config_record.h"
#include "record/record_format.h"
#include "services/core/shown_text.h"
#include "services/platform.h"

namespace keldar {

namespace {

constexpr std::size_t kNameColumn = 12;
constexpr const char* kSaturatedMark = "+";

std::string Number(long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

// The width of each column of numbers: the widest of its heading and its values.
struct Widths {
  std::size_t static_size = 0, dynamic_size = 0, static_value = 0, dynamic_value = 0;
};

void PadLeft(std::string& out, const std::string& text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

// What a row says of the scenery beyond its numbers.
std::string Notes(const ListedScenery& scenery, const Raised& raised, const std::string& loaded) {
  std::string notes;
  const auto add = [&](const char* note) { notes += (notes.empty() ? "" : ", ") + std::string(note); };
  if (scenery.name == loaded) add("loaded");
  if (raised.static_memory && raised.dynamic_memory) {
    add("needs more STATIC and DYNAMIC");
  } else if (raised.static_memory) {
    add("needs more STATIC");
  } else if (raised.dynamic_memory) {
    add("needs more DYNAMIC");
  }
  return notes;
}

class ListingText {
 public:
  ListingText(const DirectoryGlance& glance, const ShownText& shown)
      : glance_(glance), shown_(shown) {
    if (glance.record) loaded_ = LoadedSceneryName(*glance.record);
  }

  std::string Text() {
    Measure();
    std::string out;
    out.reserve(glance_.listing.sceneries.size() * 96 + 256);
    out += Heading();
    bool saturated = false;
    for (const ListedScenery& scenery : glance_.listing.sceneries) {
      saturated |= Row(out, scenery);
    }
    if (saturated) {
      out += "\n" + std::string(kSaturatedMark) + " saturated: the scenery needs more than the " +
             Number(kLargestWordValue) + " a memory word holds\n";
    }
    if (!glance_.listing.left_out.empty()) {
      out += "\nLeft out of the list:\n";
      for (const dos::LeftOutEntry& entry : glance_.listing.left_out) {
        out += shown_.FromSystem(entry.host) + ": " + LeftOutWords(entry, shown_) + "\n";
      }
    }
    return out;
  }

 private:
  std::string Heading() const {
    std::string line = "NAME";
    line.append(kNameColumn - 4 + 2, ' ');
    line += "TEXT";
    line.append(kSceneryTextLength - 4 + 2, ' ');
    PadLeft(line, ".SC1 SIZE", widths_.static_size);
    line += ' ';
    PadLeft(line, ".DY1 SIZE", widths_.dynamic_size);
    line += ' ';
    PadLeft(line, "STATIC", widths_.static_value);
    line += "  ";
    PadLeft(line, "DYNAMIC", widths_.dynamic_value);
    return line + "\n";
  }

  void Measure() {
    widths_ = {9, 9, 6, 7};
    for (const ListedScenery& scenery : glance_.listing.sceneries) {
      if (!scenery.details) continue;
      const LoadValues values = PlanOf(*scenery.details, glance_.record);
      const SceneryFileSizes& sizes = scenery.details->sizes;
      widths_.static_size = std::max(widths_.static_size, Number(sizes.static_size).size());
      widths_.dynamic_size = std::max(widths_.dynamic_size, Number(sizes.dynamic_size).size());
      widths_.static_value = std::max(widths_.static_value, Number(values.static_written).size());
      widths_.dynamic_value = std::max(widths_.dynamic_value, Number(values.dynamic_written).size());
    }
  }

  // Adds the scenery's line; true when one of its values is saturated.
  bool Row(std::string& out, const ListedScenery& scenery) const {
    std::string line = shown_.FromCp437(scenery.name);
    line.append(kNameColumn + 2 - std::min(kNameColumn, scenery.name.size()), ' ');
    if (!scenery.details) {
      line += "cannot be read: " + FailureWords(scenery.details);
      out += line + "\n";
      return false;
    }
    const SceneryDetails& details = *scenery.details;
    const LoadValues values = PlanOf(details, glance_.record);
    const Raised raised = RaisedBy(values, glance_.record);
    line += shown_.FromCp437(details.text);
    line += "  ";
    PadLeft(line, Number(details.sizes.static_size), widths_.static_size);
    line += ' ';
    PadLeft(line, details.sizes.has_dynamic ? Number(details.sizes.dynamic_size) : "none",
            widths_.dynamic_size);
    line += ' ';
    PadLeft(line, Number(values.static_written), widths_.static_value);
    line += values.StaticSaturated() ? kSaturatedMark : " ";
    line += ' ';
    PadLeft(line,
            values.dynamic_kept && !glance_.record ? "kept" : Number(values.dynamic_written),
            widths_.dynamic_value);
    line += values.DynamicSaturated() ? kSaturatedMark : " ";
    const std::string notes = Notes(scenery, raised, loaded_);
    if (!notes.empty()) line += " " + notes;
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
    return values.StaticSaturated() || values.DynamicSaturated();
  }

  const DirectoryGlance& glance_;
  const ShownText& shown_;
  std::string loaded_;
  Widths widths_;
};

std::string Bool(bool value) { return value ? "true" : "false"; }

std::string SceneryJson(const ListedScenery& scenery, const DirectoryGlance& glance,
                        const std::string& loaded) {
  std::string json = "{\"name\": " + JsonString(scenery.name);
  if (!scenery.details) {
    return json + ", \"error\": " + JsonSystemString(FailureWords(scenery.details)) + "}";
  }
  const SceneryDetails& details = *scenery.details;
  const LoadValues values = PlanOf(details, glance.record);
  const Raised raised = RaisedBy(values, glance.record);
  const bool kept_unknown = values.dynamic_kept && !glance.record;
  return json + ", \"text\": " + JsonString(details.text) +
         ", \"static_size\": " + Number(details.sizes.static_size) + ", \"dynamic_size\": " +
         (details.sizes.has_dynamic ? Number(details.sizes.dynamic_size) : "null") +
         ", \"static\": " + Number(values.static_written) +
         ", \"dynamic\": " + (kept_unknown ? "null" : Number(values.dynamic_written)) +
         ", \"static_needed\": " + Number(values.static_needed) +
         ", \"dynamic_needed\": " + (kept_unknown ? "null" : Number(values.dynamic_needed)) +
         ", \"static_saturated\": " + Bool(values.StaticSaturated()) +
         ", \"dynamic_saturated\": " + Bool(values.DynamicSaturated()) +
         ", \"dynamic_kept\": " + Bool(values.dynamic_kept) +
         ", \"loaded\": " + Bool(scenery.name == loaded) +
         ", \"needs_more_static\": " + Bool(raised.static_memory) +
         ", \"needs_more_dynamic\": " + Bool(raised.dynamic_memory) + "}";
}

std::string ListingJson(const DirectoryGlance& glance, const std::string& record_error) {
  std::string json = "{\"path\": " + JsonString(glance.dos_path) + ", \"record\": ";
  std::string loaded;
  if (glance.record) {
    const RecordSettings& r = *glance.record;
    loaded = LoadedSceneryName(r);
    json += "{\"name\": " + JsonString(r.name) + ", \"static\": " + Number(r.static_memory) +
            ", \"dynamic\": " + Number(r.dynamic_memory) + ", \"objects\": " + Number(r.objects) +
            "}, \"record_error\": null";
  } else {
    json += "null, \"record_error\": " + JsonSystemString(record_error);
  }
  json += ", \"sceneries\": [";
  const char* separator = "\n";
  for (const ListedScenery& scenery : glance.listing.sceneries) {
    json += separator + SceneryJson(scenery, glance, loaded);
    separator = ",\n";
  }
  json += "\n], \"left_out\": [";
  separator = "\n";
  for (const dos::LeftOutEntry& entry : glance.listing.left_out) {
    json += std::string(separator) + "{\"file\": " + JsonSystemString(entry.host) +
            ", \"reason\": \"" + LeftOutKind(entry.why) + "\", \"twin\": " +
            (entry.why == dos::LeftOutEntry::Why::CaseTwin ? JsonSystemString(entry.twin) : "null") +
            "}";
    separator = ",\n";
  }
  return json + "\n]}\n";
}

}  // namespace

ScriptOutcome ListDirectory(Platform& platform, bool json) {
  const DirectoryGlance glance = LookAtDirectory(platform);
  if (glance.listing.read_error != 0) {
    return {.status = 1,
            .out = "",
            .err = "keldar: " + platform.directory.UserName() + ": " +
                   std::strerror(glance.listing.read_error) + "\n"};
  }
  // Without its record the list is still the list: nothing in it is marked.
  std::string record_error;
  std::string err;
  if (!glance.record) {
    record_error =
        OpenFailureReport(ShownRecordName(platform), glance.record.error(), glance.record.cause());
    err = "keldar: " + record_error + " (nothing in the list is marked loaded)\n";
  }
  const ShownText shown;
  return {.status = 0,
          .out = json ? ListingJson(glance, record_error) : ListingText(glance, shown).Text(),
          .err = err};
}

}  // namespace keldar
