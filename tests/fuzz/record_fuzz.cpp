// Fuzz target: any CONFIG.AD1 is shown and edited without a crash, and an EDIT changes
// nothing but bytes 23 to 30. The target works in a directory of its own from its first
// run on: give it the corpus and -artifact_prefix as absolute paths (make fuzz does).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/main_program.h"
#include "support/memory_surface.h"
#include "support/sim_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static keldar::testing::SimDir dir;
  const std::string record(reinterpret_cast<const char*>(data), size);
  dir.Write("CONFIG.AD1", record);
  keldar::MemorySurface s;
  s.Key('e').Type("1").Key(13).Type("2").Key(13).Type("3").Key(13).Key(27).Key(27);
  if (keldar::RunKeldar(s) != 0) std::abort();
  std::string expected = record;
  if (expected.size() < 30) expected.resize(30, '\0');
  expected.replace(22, 8, std::string("\x01\0\x02\0\x03\0\0\0", 8));
  const std::string written = dir.Read("CONFIG.AD1");
  if (written.size() != expected.size()) std::abort();
  for (std::size_t i = 0; i < written.size(); ++i) {
    // A record shorter than 30 bytes is lengthened by the writes; what fills a gap
    // before byte 23 is the system's.
    if (i >= record.size() && i < 22) continue;
    if (written[i] != expected[i]) std::abort();
  }
  return 0;
}
