// Work spread over standard-library threads: tasks are handed out one at a
// time from a counter, and each task writes only its own results, so the
// outcome never depends on the number of threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace analysis::detail {

template <typename Task>
void parallelFor(unsigned threads, size_t tasks, const Task& task) {
    if (threads <= 1 || tasks <= 1) {
        for (size_t i = 0; i < tasks; ++i) task(i, 0u);
        return;
    }
    if (threads > tasks) threads = static_cast<unsigned>(tasks);
    std::atomic<size_t> next{0};
    auto worker = [&](unsigned id) {
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < tasks;) task(i, id);
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (unsigned id = 1; id < threads; ++id) pool.emplace_back(worker, id);
    worker(0);
    for (auto& t : pool) t.join();
}

}  // namespace analysis::detail
