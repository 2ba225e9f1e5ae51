// Long runs of the menu loop keep their memory: the bytes in use after ten thousand EDIT
// and Escape cycles are those after a hundred. Counts every allocation of this test
// program through its own operator new.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include "app/main_program.h"
#include "support/memory_surface.h"
#include "support/sim_dir.h"

namespace {
std::atomic<long> live_bytes{0};
}

void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  live_bytes += static_cast<long>(malloc_usable_size(p));
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
// The replacement pair hands memory to malloc and free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  live_bytes -= static_cast<long>(malloc_usable_size(p));
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace keldar {
namespace {

TEST(MemoryGrowth, TenThousandEditCancelsKeepTheMemoryInUse) {
  testing::SimDir dir;
  dir.Write("CONFIG.AD1", testing::MakeRecord("EUROPE.SC1", 0, 0x9C40, 20));
  MemorySurface s;
  long after_hundred = 0, after_all = 0;
  int cycle = 0;
  // Each cycle's keys are added only when the previous cycle is done, so the script
  // itself stays the same size.
  std::function<void()> next = [&] {
    ++cycle;
    if (cycle == 100) after_hundred = live_bytes;
    if (cycle == 10'000) {
      after_all = live_bytes;
      s.Key(27).Key(27);
      return;
    }
    s.Key('e').Key(27).Do(next);
  };
  s.Do(next);
  EXPECT_EQ(RunKeldar(s), 0);
  EXPECT_EQ(cycle, 10'000);
  EXPECT_GT(after_hundred, 0);
  EXPECT_LE(after_all, after_hundred + 4096) << "grew from " << after_hundred;
  EXPECT_EQ(dir.Read("CONFIG.AD1"), testing::MakeRecord("EUROPE.SC1", 0, 0x9C40, 20));
}

}  // namespace
}  // namespace keldar
