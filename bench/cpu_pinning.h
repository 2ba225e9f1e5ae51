// Holding processes to one CPU, so that a key's time does not depend on where the
// scheduler puts the program and its floor, and letting them go again.
#pragma once

#include <sched.h>
#include <sys/types.h>

namespace keldar::bench {

class CpuPinning {
 public:
  // Chooses the last CPU this process may use and keeps this process off it while the
  // object lives (where it has another), so that the bench never competes with what it
  // measures there.
  CpuPinning();
  ~CpuPinning();
  CpuPinning(const CpuPinning&) = delete;
  CpuPinning& operator=(const CpuPinning&) = delete;

  int Cpu() const { return cpu_; }
  // Holds pid to the chosen CPU, or lets it use every CPU this process could at the start;
  // false when the kernel refused.
  bool Pin(pid_t pid) const;
  bool Unpin(pid_t pid) const;

 private:
  cpu_set_t all_;
  int cpu_ = -1;
};

}  // namespace keldar::bench
