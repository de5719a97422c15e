/*
 * Runs one job on several threads and reports the first exception to the caller. The pool's stop
 * source gathers the caller's stop, stop() and a failure caught by guard(). Joins wait for each
 * job to return, so long jobs must watch stopped() or the token.
 */
#include "worker_pool.hpp"

#include <algorithm>
#include <sched.h>
#include <utility>

namespace quorvex::detail {
namespace {

unsigned processorsAvailable() noexcept {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

} // namespace

unsigned usefulThreads(unsigned asked) noexcept {
    // Asked once: the affinity mask does not change under a running count.
    static const unsigned available = processorsAvailable();
    // Asking for 0 gives 1, so run() can subtract the caller's thread without wrapping.
    return std::clamp(asked, 1U, available);
}

WorkerPool::WorkerPool(std::stop_token stop)
    : forward_(std::move(stop), [this] { source_.request_stop(); }) {}

WorkerPool::~WorkerPool() {
    stop();
    helpers_.clear(); // joins
}

void WorkerPool::start(unsigned helpers, const std::function<void()>& work) {
    for (unsigned i = 0; i < helpers; ++i) {
        // Each thread holds its own copy of work, which may therefore outlive the caller's
        // function object.
        helpers_.emplace_back([this, work] { guard(work); });
    }
}

void WorkerPool::finish() {
    helpers_.clear(); // joins
    const std::lock_guard lock(mutex_);
    if (failure_) {
        // The exchange empties failure_, so a later finish() does not throw the same exception
        // again.
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
}

void WorkerPool::guard(const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (...) {
        {
            const std::lock_guard lock(mutex_);
            if (!failure_) {
                failure_ = std::current_exception();
            }
        }
        stop();
    }
}

} // namespace quorvex::detail
