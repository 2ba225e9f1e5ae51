// What the picker reads of one scenery: 30 characters of its static file's text and the
// sizes of its static (.SC1) and dynamic (.DY1) files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keldar {

class DosFiles;

inline constexpr std::string_view kStaticExtension = ".SC1";
inline constexpr std::string_view kDynamicExtension = ".DY1";

struct SceneryFileSizes {
  long static_size = 0;
  long dynamic_size = 0;  // 0 when there is no dynamic file
  bool has_dynamic = false;
  bool operator==(const SceneryFileSizes&) const = default;
};

struct SceneryDetails {
  std::string text;  // bytes 43 to 72 of the static file, blanks where it has none
  SceneryFileSizes sizes;
  bool operator==(const SceneryDetails&) const = default;
};

// Reads prefix + stem + ".SC1" and ".DY1", stem being the name before its first ".", as an
// opening, a size, a seek, a read and a close of each would read them (the dynamic file
// counts when it can be opened for reading). Nothing when the static file cannot be opened.
std::optional<SceneryDetails> ReadSceneryFiles(DosFiles& dos, std::string_view prefix,
                                               std::string_view name);

}  // namespace keldar
