/*
 * Sets one CPU apart for measured processes: the constructor saves the allowed mask and moves the
 * caller off that CPU, and the destructor and Unpin apply the saved mask again.
 */
#include "cpu_pinning.h"

#include <stdexcept>

namespace keldar::bench {

CpuPinning::CpuPinning() {
  CPU_ZERO(&all_);
  if (sched_getaffinity(0, sizeof all_, &all_) != 0) {
    throw std::runtime_error("cannot read the CPUs this process may use");
  }
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    // Each hit overwrites the last: with CPUs 0, 2 and 5 allowed, cpu_ ends as 5.
    if (CPU_ISSET(cpu, &all_)) cpu_ = cpu;
  }
  if (CPU_COUNT(&all_) > 1) {
    cpu_set_t others = all_;
    CPU_CLR(cpu_, &others);
    sched_setaffinity(0, sizeof others, &others);
  }
}

CpuPinning::~CpuPinning() { sched_setaffinity(0, sizeof all_, &all_); }

bool CpuPinning::Pin(pid_t pid) const {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu_, &one);
  return sched_setaffinity(pid, sizeof one, &one) == 0;
}

bool CpuPinning::Unpin(pid_t pid) const { return sched_setaffinity(pid, sizeof all_, &all_) == 0; }

}  // namespace keldar::bench
