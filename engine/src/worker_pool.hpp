#pragma once

// The engine's one way to run work on several threads. Work that splits into items runs
// them through an ItemQueue on a WorkerPool; a stream whose caller consumes what helpers
// produce starts the helpers and waits on its own condition, woken through the pool's token.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace quorvex::detail {

// The threads worth running for `asked`: no more than the processors this process may run
// on, since more would only take turns on them while each held its own working memory.
unsigned usefulThreads(unsigned asked) noexcept;

// Runs work on helper threads and the caller's. A stop, asked by the caller's token, by
// stop() or by a worker's exception, shows in stopped() and token(); the first exception is
// rethrown by finish() or run() once every helper has ended.
class WorkerPool {
public:
    explicit WorkerPool(std::stop_token stop = {});
    // Stops and waits for the helpers; an exception left in them is dropped.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    bool stopped() const noexcept { return source_.stop_requested(); }
    // Turns true on any stop; a std::stop_callback on it can wake threads that wait.
    std::stop_token token() const noexcept { return source_.get_token(); }
    void stop() noexcept { source_.request_stop(); }

    // Starts `helpers` threads that each run work(), and returns at once.
    void start(unsigned helpers, const std::function<void()>& work);
    // Waits for the helpers to end by themselves, then rethrows the first exception.
    void finish();

    // Runs work() on usefulThreads(threads) threads, the caller among them, and finishes.
    template <typename Work>
    void run(unsigned threads, const Work& work) {
        const std::function<void()> job = work;
        start(usefulThreads(threads) - 1, job);
        guard(job);
        finish();
    }

private:
    void guard(const std::function<void()>& work) noexcept;

    std::stop_source source_;
    std::stop_callback<std::function<void()>> forward_; // the caller's stop, passed on
    std::mutex mutex_;
    std::exception_ptr failure_;
    std::vector<std::jthread> helpers_;
};

// Hands the items 0 .. count - 1 to whichever thread asks next, so that a thread slowed by
// other work on the machine holds up no one.
class ItemQueue {
public:
    explicit ItemQueue(std::uint64_t count) : count_(count) {}

    // Visits items on the calling thread until none is left or the pool stops.
    template <typename Visit>
    void drain(const WorkerPool& pool, Visit visit) {
        for (std::uint64_t k = next_++; k < count_ && !pool.stopped(); k = next_++) {
            visit(k);
        }
    }

private:
    std::uint64_t count_;
    std::atomic<std::uint64_t> next_{0};
};

} // namespace quorvex::detail
