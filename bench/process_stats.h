// What the kernel reports about a process: its CPU time and its peak resident memory. Each
// is negative when it cannot be read. How often its threads went to sleep is the tests'
// VoluntarySwitches (support/process_stats.h).
#pragma once

#include <sys/types.h>

namespace keldar::bench {

// utime + stime from /proc/PID/stat, in clock ticks.
long CpuTicks(pid_t pid);
// The same CPU time to the nanosecond, from the process's CPU-time clock.
long long CpuNanos(pid_t pid);
// VmHWM in KiB.
long PeakKb(pid_t pid);

}  // namespace keldar::bench
