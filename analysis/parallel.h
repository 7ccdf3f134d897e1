// Work spread over standard-library threads: tasks are handed out one at a
// time from a counter, and each task writes only its own results, so the
// outcome never depends on the number of threads.
//
// The threads are started once and kept for the next call: the set-up and
// the sweep ask for them a dozen times, and starting fifteen threads each
// time costs more than some of the work. A call made while another runs
// (from another thread, or from one of its tasks) starts threads of its own
// instead.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace analysis::detail {

// A build without threads (the web page's) keeps none: there, a thread the
// tests start runs to its end at once, and a kept one would never end.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kKeepThreads = false;
#else
inline constexpr bool kKeepThreads = true;
#endif

struct WorkerPool {
    // Runs task(i, worker) for i = 0 .. tasks-1 on this thread (worker 0)
    // and up to threads - 1 kept ones; false when the pool is busy.
    bool run(unsigned threads, size_t tasks, const std::function<void(size_t, unsigned)>& task) {
        if (busy_.exchange(true, std::memory_order_acquire)) return false;
        {
            std::lock_guard<std::mutex> l(lock_);
            while (workers_.size() + 1 < threads) {
                const unsigned id = static_cast<unsigned>(workers_.size()) + 1;
                workers_.emplace_back([this, id] { serve(id); });
            }
            task_ = &task;
            tasks_ = tasks;
            wanted_ = threads;
            next_.store(0, std::memory_order_relaxed);
            open_ = true;
            ++round_;
        }
        wake_.notify_all();
        work(0);
        // Done when every task is taken and finished; a kept thread that
        // wakes only after that finds the round closed and touches nothing.
        std::unique_lock<std::mutex> l(lock_);
        finished_.wait(l, [&] { return next_.load(std::memory_order_relaxed) >= tasks_ && active_ == 0; });
        open_ = false;
        task_ = nullptr;
        l.unlock();
        busy_.store(false, std::memory_order_release);
        return true;
    }

    // Kept for the whole run and never taken down: the threads end with
    // the process (a child of a fork has none, and does the work alone).
    static WorkerPool& shared() {
        static WorkerPool* pool = new WorkerPool;
        return *pool;
    }

    void work(unsigned id) {
        for (size_t i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < tasks_;) (*task_)(i, id);
    }

    void serve(unsigned id) {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> l(lock_);
        for (;;) {
            wake_.wait(l, [&] { return round_ != seen; });
            seen = round_;
            if (!open_ || id >= wanted_) continue;
            ++active_;
            l.unlock();
            work(id);
            l.lock();
            if (--active_ == 0) finished_.notify_all();
        }
    }

    std::atomic<bool> busy_{false};  // one round at a time; a task that asks for one runs it apart
    std::mutex lock_;
    std::condition_variable wake_, finished_;
    std::vector<std::thread> workers_;
    const std::function<void(size_t, unsigned)>* task_ = nullptr;
    size_t tasks_ = 0;
    unsigned wanted_ = 0;
    std::atomic<size_t> next_{0};
    unsigned active_ = 0;
    uint64_t round_ = 0;
    bool open_ = false;
};

template <typename Task>
void parallelFor(unsigned threads, size_t tasks, const Task& task) {
    if (threads <= 1 || tasks <= 1) {
        for (size_t i = 0; i < tasks; ++i) task(i, 0u);
        return;
    }
    if (threads > tasks) threads = static_cast<unsigned>(tasks);
    const std::function<void(size_t, unsigned)> each = [&](size_t i, unsigned id) { task(i, id); };
    if (kKeepThreads && WorkerPool::shared().run(threads, tasks, each)) return;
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
