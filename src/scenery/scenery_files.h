// What the picker reads of one scenery: 30 characters of its static file's text and the
// sizes of its static (.SC1) and dynamic (.DY1) files.
#pragma once

#include <string>
#include <string_view>

#include "services/dos/dos_result.h"

namespace keldar {

class DosFiles;

inline constexpr std::string_view kStaticExtension = ".SC1";
inline constexpr std::string_view kDynamicExtension = ".DY1";
// Where in the static file its text lies (from 1), and how long it is.
inline constexpr long kSceneryTextPosition = 43;
inline constexpr int kSceneryTextLength = 30;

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

// Reads the static file `name` as opening, sizing, seeking, reading and closing it would,
// and the size of the dynamic file of the same stem (the name before its first "."), where
// the directory has one that is no directory, pipe or socket. Fails as the static file's
// opening fails.

DosResult<SceneryDetails> ReadSceneryFiles(DosFiles& dos, std::string_view name);

}  // namespace keldar
