// The modes without the screen in the sample directory, each from the spawn to the exit:
// keldar --show beside od reading the record's 28 bytes, and keldar --set beside dd writing
// the 8 bytes --set writes, in place. Each pair takes turns, each round in another order,
// and is judged by the median of the rounds' ratios.
#include <fstream>
#include <iterator>
#include <vector>

#include "commands.h"
#include "figures.h"

namespace keldar::bench {

namespace {

constexpr int kWarmUps = 5;
constexpr int kRounds = 201;
constexpr double kMaxToFloor = 1.15;
// The memory words --set writes: bytes 23-30 of CONFIG.AD1.
constexpr std::size_t kSetAt = 22;
constexpr std::size_t kSetBytes = 8;

struct Pair {
  const char* what;
  const char* floor_is;
  std::vector<std::string> keldar, floor;
  std::vector<double> keldar_ms, floor_ms;
};

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void CommandLineFigures(const Programs& programs, SceneryDirs&, Report& report) {
  Scratch dir("command-line");
  dir.CopyFrom(programs.sample);
  const std::string record = dir.Path() + "/CONFIG.AD1";
  const std::vector<std::string> set = {programs.keldar, "--set", "40000", "20000", "20"};
  // The bytes --set leaves, so that dd writes the same ones where --set writes them.
  if (TimeCommand(set, dir.Path()) < 0) {
    report.Fail("--set: keldar --set failed");
    return;
  }
  const std::string written = FileBytes(record);
  if (written.size() < kSetAt + kSetBytes) {
    report.Fail("--set: CONFIG.AD1 is shorter than the bytes --set writes");
    return;
  }
  const Scratch words("set-bytes");
  const std::string words_file = words.Path() + "/words";
  std::ofstream(words_file, std::ios::binary) << written.substr(kSetAt, kSetBytes);
  std::vector<Pair> pairs = {
      {"--show",
       "od -N 28 of CONFIG.AD1",
       {programs.keldar, "--show"},
       {"od", "-N", "28", "CONFIG.AD1"},
       {},
       {}},
      {"--set 40000 20000 20",
       "dd of the same 8 bytes into CONFIG.AD1",
       set,
       {"dd", "if=" + words_file, "of=CONFIG.AD1", "bs=8", "count=1", "seek=22", "oflag=seek_bytes",
        "conv=notrunc", "status=none"},
       {},
       {}},
  };
  for (int round = 0; round < kWarmUps + kRounds; ++round) {
    ThrowIfInterrupted();
    for (Pair& pair : pairs) {
      // Each goes first in every other round.
      double k = -1, f = -1;
      if (round % 2 == 0) {
        k = TimeCommand(pair.keldar, dir.Path());
        f = TimeCommand(pair.floor, dir.Path());
      } else {
        f = TimeCommand(pair.floor, dir.Path());
        k = TimeCommand(pair.keldar, dir.Path());
      }
      if (k < 0 || f < 0) {
        report.Fail(Format("%s: %s failed", pair.what, k < 0 ? "keldar" : pair.floor_is));
        return;
      }
      if (round < kWarmUps) continue;
      pair.keldar_ms.push_back(k);
      pair.floor_ms.push_back(f);
    }
  }
  if (FileBytes(record) != written) {
    report.Fail("--set: dd and keldar --set did not leave the same record");
    return;
  }
  for (const Pair& pair : pairs) {
    const double ratio = MedianOfRatios(pair.keldar_ms, pair.floor_ms);
    report.Check(ratio <= kMaxToFloor,
                 Format("keldar %s in the sample, spawn to exit (%d rounds): keldar %.2f ms, "
                        "floor: %s %.2f ms; median ratio of the rounds %.2f (bound <= %.2f)",
                        pair.what, kRounds, Median(pair.keldar_ms), pair.floor_is,
                        Median(pair.floor_ms), ratio, kMaxToFloor));
  }
}

}  // namespace keldar::bench
