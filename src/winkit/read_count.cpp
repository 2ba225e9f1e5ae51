#include "winkit/read_count.h"

#include <string>
#include <utility>

#include "services/platform.h"

namespace keldar {

namespace {

// A directory file this large holds some thousands of entries on any common file system,
// so reading it takes a noticeable while.
constexpr std::uint64_t kManyEntriesBytes = 64 * 1024;
// A read that has gone on for kSendAfter sends what was drawn; after kCountAfter it shows
// the count, and redraws it at most every kCountEvery.

constexpr Nanos kSendAfter = 50'000'000;
constexpr Nanos kCountAfter = 300'000'000;
constexpr Nanos kCountEvery = 250'000'000;

}  // namespace

ReadCount::ReadCount(Platform& platform, CountPlace place)
    : platform_(platform),
      place_(place),
      watch_(platform.directory,
             [this](const dos::ReadProgress& progress) { OnProgress(progress); }) {}

ReadCount::~ReadCount() {
  if (!counting_) return;
  platform_.video.ScreenRestore(covered_, 0, place_.row, place_.left, place_.row, place_.right, 0,
                                1);
}

void ReadCount::OnProgress(const dos::ReadProgress& progress) {
  Surface& surface = platform_.surface;
  const Nanos now = surface.Now();
  if (!read_begun_) {
    read_begun_ = true;
    read_began_at_ = now;
    if (progress.directory_bytes > kManyEntriesBytes) {
      surface.Present();
      sent_ = true;
    }
    return;
  }
  const Nanos going = now - read_began_at_;
  if (going >= kCountAfter && (!counting_ || now - drawn_at_ >= kCountEvery)) {
    DrawCount(progress.names);
    drawn_at_ = now;
    surface.Present();
    sent_ = true;
  } else if (!sent_ && going >= kSendAfter) {
    surface.Present();
    sent_ = true;
  }
}

void ReadCount::DrawCount(std::size_t names) {
  Video& video = platform_.video;
  const int width = place_.right - place_.left + 1;
  if (!counting_) {
    covered_.assign(static_cast<std::size_t>(width), Cell{});
    covered_ = video.ScreenSave(std::move(covered_), 0, place_.row, place_.left, place_.row,
                                place_.right, 0, 1);
    counting_ = true;
  }
  std::string text = std::to_string(names) + " names";
  if (text.size() > static_cast<std::size_t>(width)) text.resize(static_cast<std::size_t>(width));
  std::string line(static_cast<std::size_t>(width), ' ');
  line.replace((line.size() - text.size()) / 2, text.size(), text);
  video.PrintAt(line, place_.row, place_.left, place_.attribute, 0, 1);
}

}  // namespace keldar
