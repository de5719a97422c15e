#pragma once

// The counter's load balancer: a crew of threads, the calling one among them, that take the
// items of one count in turn.

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace quorvex::detail {

// Runs one piece of work on several threads at once, the calling thread among them. The
// work's loops ask stopped() between their items, which turns true once the caller's token
// asks for a stop or an item has thrown; the first exception is rethrown once every thread
// has ended.
class Crew {
public:
    explicit Crew(std::stop_token stop) : stop_(std::move(stop)) {}

    bool stopped() const noexcept {
        return failed_.load(std::memory_order_relaxed) || stop_.stop_requested();
    }

    template <typename Work>
    void run(unsigned threads, const Work& work) {
        {
            std::vector<std::jthread> helpers;
            for (unsigned i = 1; i < threads; ++i) {
                helpers.emplace_back([this, &work] { guard(work); });
            }
            guard(work);
        }
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

private:
    template <typename Work>
    void guard(const Work& work) noexcept {
        try {
            work();
        } catch (...) {
            const std::lock_guard lock(mutex_);
            if (!failure_) {
                failure_ = std::current_exception();
            }
            failed_ = true;
        }
    }

    std::stop_token stop_;
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::exception_ptr failure_;
};

// Hands the items 0 .. count - 1 to whichever thread asks next, so that a thread slowed by
// other work on the machine holds up no one.
class ItemQueue {
public:
    explicit ItemQueue(std::uint64_t count) : count_(count) {}

    template <typename Visit>
    void drain(const Crew& crew, Visit visit) {
        for (std::uint64_t k = next_++; k < count_ && !crew.stopped(); k = next_++) {
            visit(k);
        }
    }

private:
    std::uint64_t count_;
    std::atomic<std::uint64_t> next_{0};
};

} // namespace quorvex::detail
