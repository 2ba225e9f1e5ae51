// What the kernel reports about a process: its CPU time, how often its threads went to
// sleep, and its peak resident memory. Each is negative when it cannot be read.
#pragma once

#include <sys/types.h>

namespace keldar::bench {

// utime + stime from /proc/PID/stat, in clock ticks.
long CpuTicks(pid_t pid);
// The same CPU time to the nanosecond, from the process's CPU-time clock.
long long CpuNanos(pid_t pid);
// Voluntary context switches summed over every thread in /proc/PID/task: each is one sleep
// and so one wake-up.
long WakeUps(pid_t pid);
// VmHWM in KiB.
long PeakKb(pid_t pid);

}  // namespace keldar::bench
