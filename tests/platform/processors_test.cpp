// The threads bulk work may use: the affinity mask of the process and the CPU
// quota of its control group, read from a made-up /proc and /sys like the
// ones of a container (cgroup v2 and v1, a quota on a group above the
// process's own, a mount that shows the hierarchy from a group down).
#include "platform/processors.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/harness.h"

using testing_support::TempDir;

namespace {

// Files under the root, by their absolute path there.
void writeTree(const std::filesystem::path& root, const std::map<std::string, std::string>& files) {
    for (const auto& [path, text] : files) {
        // The leading slash has to go: joining a path with an absolute one throws the left side
        // away, so root / "/proc/self/cgroup" would name the real /proc. Every key must therefore
        // start with a slash.
        const std::filesystem::path at = root / path.substr(1);
        std::filesystem::create_directories(at.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before anything reads the tree.
        std::ofstream(at) << text;
    }
}

// In a mountinfo line the fourth field is the group the mount shows as its top and the fifth is
// where it is mounted. With "/" on top, the group /a/b is found at /sys/fs/cgroup/a/b.
const char* const kV2Mount = "30 24 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw\n";
// For v1 the controllers stand in the last field, and here the directory name holds a comma as
// well.
const char* const kV1Mount = "37 36 0:33 / /sys/fs/cgroup/cpu,cpuacct rw,relatime - cgroup cgroup rw,cpu,cpuacct\n";

}  // namespace

TEST(PlatformProcessors, QuotaFilesAreRead) {
    struct Case {
        const char* text;
        std::optional<double> quota;
    };
    // Quota first, then period: 150000 / 100000 is 1.5 processors. A missing newline does no harm,
    // while "max", an empty text, a word that is no number and a quota of 0 all count as no quota.
    const Case cpuMax[] = {
        {"max 100000\n", std::nullopt}, {"150000 100000\n", 1.5},   {"200000 100000", 2.0}, {"", std::nullopt},
        {"fast 100", std::nullopt},     {"0 100000", std::nullopt},
    };
    for (const Case& c : cpuMax) EXPECT_EQ(platform::quotaOfCpuMax(c.text), c.quota) << c.text;
    // The v1 files hold quota and period apart, and -1 stands for no limit. A period that cannot
    // be parsed drops the quota too.
    EXPECT_EQ(platform::quotaOfCfs("-1\n", "100000\n"), std::nullopt);
    EXPECT_EQ(platform::quotaOfCfs("50000\n", "100000\n"), 0.5);
    EXPECT_EQ(platform::quotaOfCfs("50000", "x"), std::nullopt);

    // The quota rounded up, never above the mask, never below one.
    EXPECT_EQ(platform::processorsWithin(15, std::nullopt), 15u);
    EXPECT_EQ(platform::processorsWithin(15, 1.5), 2u);
    EXPECT_EQ(platform::processorsWithin(15, 0.5), 1u);
    EXPECT_EQ(platform::processorsWithin(15, 4.0), 4u);
    EXPECT_EQ(platform::processorsWithin(2, 8.0), 2u);
    // Even a mask count of 0 yields one thread, so callers can rely on at least one.
    EXPECT_EQ(platform::processorsWithin(0, std::nullopt), 1u);
}

TEST(PlatformProcessors, TheQuotaOfTheGroupOrOfAnyGroupAboveIt) {
    TempDir dir;
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::optional<double> quota;
    };
    // The smallest quota from the group up to the top of its mount is expected. In the first case
    // task has "max", job has no file at all and user.slice gives 300000 / 100000 = 3.0, so a
    // missing file must not end the climb. In the container case the mount's top is /docker/abc
    // itself, so that prefix has to come off the group's path before its files are looked up.
    const Case cases[] = {
        {"v2, a quota two groups up",
         {{"/proc/self/cgroup", "0::/user.slice/job/task\n"},
          {"/proc/self/mountinfo", kV2Mount},
          {"/sys/fs/cgroup/user.slice/job/task/cpu.max", "max 100000\n"},
          {"/sys/fs/cgroup/user.slice/cpu.max", "300000 100000\n"},
          {"/sys/fs/cgroup/cpu.max", "max 100000\n"}},
         3.0},
        {"v2, the smaller of two",
         {{"/proc/self/cgroup", "0::/a/b\n"},
          {"/proc/self/mountinfo", kV2Mount},
          {"/sys/fs/cgroup/a/b/cpu.max", "150000 100000\n"},
          {"/sys/fs/cgroup/a/cpu.max", "400000 100000\n"}},
         1.5},
        {"v2, no quota anywhere",
         {{"/proc/self/cgroup", "0::/a\n"},
          {"/proc/self/mountinfo", kV2Mount},
          {"/sys/fs/cgroup/a/cpu.max", "max 100000\n"}},
         std::nullopt},
        {"v1, cpu with cpuacct",
         {{"/proc/self/cgroup", "5:memory:/x\n4:cpu,cpuacct:/x/y\n0::/\n"},
          {"/proc/self/mountinfo", kV1Mount},
          {"/sys/fs/cgroup/cpu,cpuacct/x/y/cpu.cfs_quota_us", "-1\n"},
          {"/sys/fs/cgroup/cpu,cpuacct/x/y/cpu.cfs_period_us", "100000\n"},
          {"/sys/fs/cgroup/cpu,cpuacct/x/cpu.cfs_quota_us", "200000\n"},
          {"/sys/fs/cgroup/cpu,cpuacct/x/cpu.cfs_period_us", "100000\n"}},
         2.0},
        {"v1, a container's mount shows its own group as the top",
         {{"/proc/self/cgroup", "4:cpu:/docker/abc\n"},
          {"/proc/self/mountinfo", "37 36 0:33 /docker/abc /sys/fs/cgroup/cpu ro - cgroup cgroup rw,cpu\n"},
          {"/sys/fs/cgroup/cpu/cpu.cfs_quota_us", "250000\n"},
          {"/sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"}},
         2.5},
        {"v1 and v2 both: the smaller",
         {{"/proc/self/cgroup", "4:cpu:/g\n0::/g\n"},
          {"/proc/self/mountinfo", std::string("30 24 0:26 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n") +
                                       "37 36 0:33 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"},
          {"/sys/fs/cgroup/unified/g/cpu.max", "600000 100000\n"},
          {"/sys/fs/cgroup/cpu/g/cpu.cfs_quota_us", "100000\n"},
          {"/sys/fs/cgroup/cpu/g/cpu.cfs_period_us", "100000\n"}},
         1.0},
        {"nothing to read", {}, std::nullopt},
    };
    // A numbered root for each case keeps the files of one from being found by the next.
    int n = 0;
    for (const Case& c : cases) {
        const std::filesystem::path root = dir.path() / std::to_string(n++);
        // The last case writes no files, so its root would not exist without this.
        std::filesystem::create_directories(root);
        writeTree(root, c.files);
        EXPECT_EQ(platform::cpuQuota(root.string()), c.quota) << c.what;
    }
}

TEST(PlatformProcessors, OneProcessorInTheMaskMeansOneThread) {
    cpu_set_t before;
    // Process id 0 means the calling thread. The mask is kept so that it can be put back.
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    // Processor 0 may be outside the mask, for instance in a container, and a mask without a
    // permitted processor would be refused.
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // Counted while the mask is narrow but checked after it is restored, so a failure cannot leave
    // later tests pinned to one processor.
    const unsigned n = platform::usableProcessors();
    sched_setaffinity(0, sizeof before, &before);
    // Exact on any machine: a quota can only lower the count, and it never goes below one.
    EXPECT_EQ(n, 1u);
    // Only bounds here, since the machine running the test may have a quota of its own.
    EXPECT_LE(platform::usableProcessors(), static_cast<unsigned>(CPU_COUNT(&before)));
    EXPECT_GE(platform::usableProcessors(), 1u);
}
