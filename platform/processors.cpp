/*
 * Works out a thread count from the processors in the affinity mask, capped by the tightest CPU
 * quota of the control groups. threadsFor asks usableProcessors, which joins the mask's count with
 * the result of cpuQuota; that locates the v2 and v1 hierarchies with hierarchyOf and climbs each
 * with smallestUp. A missing file, unreadable text or an unlimited group all become nullopt,
 * meaning no cap, so a failed lookup falls back to the mask alone. Nothing is cached: each call
 * reads the files again.
 */
#include "platform/processors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace platform {

namespace {

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // Read to the end of the stream, not by file size, because files under /proc report a size of
    // 0.
    text << in.rdbuf();
    return text.str();
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

std::optional<long long> wholeNumber(std::string_view s) {
    s = trimmed(s);
    long long v = 0;
    // The number must fill the whole text: "100000" passes, "100000x" and a value too big for long
    // long give none. "-1" does parse, and the callers turn it down as not positive.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::vector<std::string_view> words(std::string_view line, char between) {
    std::vector<std::string_view> out;
    // Empty pieces are kept, so that positions in a line still count: "a,,b" gives three words and
    // "" gives one empty word.
    for (size_t at = 0; at <= line.size();) {
        const size_t end = std::min(line.find(between, at), line.size());
        out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// A control-group hierarchy as this process sees it: where it is mounted
// and which of its directories holds the process.
struct Hierarchy {
    std::string mountPoint;
    std::string group;  // the process's directory, below mountPoint
};

// The hierarchy of a v2 mount ("cgroup2"), or of the v1 mount that has the
// cpu controller, from mountinfo and the process's own cgroup list.
std::optional<Hierarchy> hierarchyOf(const std::string& root, bool v2) {
    // An empty root reads the real files, since the rest of the path begins with "/".
    const auto groups = readFile(root + "/proc/self/cgroup");
    const auto mounts = readFile(root + "/proc/self/mountinfo");
    if (!groups || !mounts) return std::nullopt;
    auto hasCpu = [](std::string_view list) {
        for (std::string_view c : words(list, ','))
            if (c == "cpu") return true;
        return false;
    };
    std::optional<std::string> path;
    std::istringstream groupLines(*groups);
    for (std::string line; std::getline(groupLines, line);) {
        // A line reads id:controllers:path. Only the first two colons divide it, so a path may
        // hold colons itself.
        const size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string_view controllers = std::string_view(line).substr(first + 1, second - first - 1);
        // The v2 entry has id 0 and no controllers. For v1, "4:cpu,cpuacct:/a" gives "/a", while
        // "cpuset" alone does not match because whole words are compared.
        if (v2 ? line.compare(0, first, "0") == 0 && controllers.empty() : hasCpu(controllers))
            path = line.substr(second + 1);
    }
    if (!path) return std::nullopt;
    std::istringstream mountLines(*mounts);
    for (std::string line; std::getline(mountLines, line);) {
        // The number of optional fields before the dash varies, so the file system type and its
        // options are counted from the dash instead.
        const size_t dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        const auto fields = words(std::string_view(line).substr(0, dash), ' ');
        const auto after = words(std::string_view(line).substr(dash + 3), ' ');
        if (fields.size() < 5 || after.size() < 3) continue;
        if (v2 ? after[0] != "cgroup2" : after[0] != "cgroup" || !hasCpu(after[2])) continue;
        // The mount shows the hierarchy from `fields[3]` down.
        const std::string mountRoot(fields[3]);
        // With mount root "/box" the path "/box/job" becomes "/job", and "/box" itself becomes
        // "/". A path that does not begin with the mount root also falls back to "/", the top of
        // what is mounted.
        std::string below = *path;
        if (mountRoot != "/") {
            if (below.compare(0, mountRoot.size(), mountRoot) != 0) below = "/";
            else below = below.substr(mountRoot.size());
        }
        if (below.empty()) below = "/";
        return Hierarchy{root + std::string(fields[4]), below};
    }
    return std::nullopt;
}

// The smallest quota from the process's group up to the hierarchy's top.
template <typename ReadQuota>
std::optional<double> smallestUp(const Hierarchy& h, const ReadQuota& read) {
    // A limit on a parent binds its children too, so each level counts: for "/a/b" the directories
    // read are "/a/b", "/a" and the mount point itself.
    std::optional<double> least;
    std::string group = h.group;
    for (;;) {
        const std::string dir = h.mountPoint + (group == "/" ? "" : group);
        if (const auto q = read(dir); q && (!least || *q < *least)) least = q;
        if (group == "/" || group.empty()) break;
        const size_t slash = group.rfind('/');
        group = slash == 0 || slash == std::string::npos ? "/" : group.substr(0, slash);
    }
    return least;
}

unsigned processorsInMask() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    // This fails when the kernel's mask is larger than cpu_set_t; the count then comes from
    // hardware_concurrency, which may return 0, hence the floor of 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

std::optional<double> quotaOfCpuMax(std::string_view text) {
    const auto parts = words(trimmed(text), ' ');
    if (parts.size() != 2 || parts[0] == "max") return std::nullopt;
    const auto quota = wholeNumber(parts[0]), period = wholeNumber(parts[1]);
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
    return static_cast<double>(*quota) / static_cast<double>(*period);
}

std::optional<double> quotaOfCfs(std::string_view quota, std::string_view period) {
    const auto q = wholeNumber(quota), p = wholeNumber(period);
    if (!q || !p || *q <= 0 || *p <= 0) return std::nullopt;
    return static_cast<double>(*q) / static_cast<double>(*p);
}

unsigned processorsWithin(unsigned inMask, std::optional<double> quota) {
    unsigned n = std::max(inMask, 1u);
    // The small subtraction keeps a rounding error in the division from lifting a whole quota to
    // the next processor. With 8 in the mask, a quota of 1.5 gives 2, 2.0 gives 2 and 0.5 gives 1.
    if (quota && *quota > 0) n = std::min(n, static_cast<unsigned>(std::max(1.0, std::ceil(*quota - 1e-9))));
    return n;
}

std::optional<double> cpuQuota(const std::string& root) {
    std::optional<double> least;
    auto take = [&](std::optional<double> q) {
        if (q && (!least || *q < *least)) least = q;
    };
    // Both versions are tried because a system can mount them side by side; the smaller quota
    // wins.
    if (const auto v2 = hierarchyOf(root, true))
        take(smallestUp(*v2, [](const std::string& dir) -> std::optional<double> {
            const auto text = readFile(dir + "/cpu.max");
            return text ? quotaOfCpuMax(*text) : std::nullopt;
        }));
    if (const auto v1 = hierarchyOf(root, false))
        take(smallestUp(*v1, [](const std::string& dir) -> std::optional<double> {
            const auto quota = readFile(dir + "/cpu.cfs_quota_us"), period = readFile(dir + "/cpu.cfs_period_us");
            return quota && period ? quotaOfCfs(*quota, *period) : std::nullopt;
        }));
    return least;
}

unsigned usableProcessors() { return processorsWithin(processorsInMask(), cpuQuota("")); }

unsigned threadsFor(unsigned asked) {
    const unsigned usable = usableProcessors();
    // With 4 usable, asking for 16 gives 4, asking for 2 gives 2 and asking for 0 gives 4.
    return asked == 0 ? usable : std::min(asked, usable);
}

}  // namespace platform
