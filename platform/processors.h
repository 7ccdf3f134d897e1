// How many threads bulk work should use: the processors this process may run
// on (its affinity mask), fewer when its control group allows it less time
// than that (a CPU quota, cgroup v2 `cpu.max` or v1 `cpu.cfs_quota_us` over
// `cpu.cfs_period_us`, in this group or any above it, rounded up). Asking the
// machine how many cores it has would start fifteen threads under
// `taskset -c 0` or in a container given two.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// At least one.
unsigned usableProcessors();
// The threads to start for bulk work when `asked` were asked for (0: none
// named): as many as usableProcessors(), never more.
unsigned threadsFor(unsigned asked);

// The pieces, for the tests. The CPUs a control group may use at most, from
// the files below `root` (the real ones under "/"): none when there is no
// quota or the files cannot be read.
std::optional<double> cpuQuota(const std::string& root);
// "150000 100000" -> 1.5; "max 100000" and anything unreadable -> none.
std::optional<double> quotaOfCpuMax(std::string_view text);
// The v1 pair: a quota of -1 -> none.
std::optional<double> quotaOfCfs(std::string_view quota, std::string_view period);
// Processors in the mask, capped by the quota rounded up, at least one.
unsigned processorsWithin(unsigned inMask, std::optional<double> quota);

}  // namespace platform
