#pragma once

// How threaded work reports its progress: each thread adds what it has done, in units the
// work chooses (numbers sieved, or an estimate of an item's cost), and the observer hears the
// sum as a fraction of the whole.

#include "engine/progress.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

namespace quorvex::detail {

class ProgressMeter {
public:
    // `observer` may be null: then adding costs two atomic additions.
    ProgressMeter(ProgressObserver* observer, double totalUnits, bool countsPrimes)
        : observer_(observer), total_(std::max(totalUnits, 1.0)), countsPrimes_(countsPrimes) {}

    // Safe from any thread. A thread that finds another one reporting does not wait for it:
    // it leaves a note, and the reporting thread reports again once it lets go, so the last
    // part is always told.
    void add(double units, std::uint64_t found = 0) noexcept {
        found_.fetch_add(found);
        done_.fetch_add(units);
        if (observer_ == nullptr) {
            return;
        }
        do {
            pending_.store(true);
            const std::unique_lock lock(mutex_, std::try_to_lock);
            if (!lock.owns_lock()) {
                return;
            }
            pending_.store(false);
            reported_ = std::clamp(done_.load() / total_, reported_, 1.0);
            observer_->advanced(reported_,
                                countsPrimes_ ? std::optional(found_.load()) : std::nullopt);
        } while (pending_.load());
    }

private:
    ProgressObserver* observer_;
    double total_;
    bool countsPrimes_;
    std::atomic<double> done_{0};
    std::atomic<std::uint64_t> found_{0};
    std::mutex mutex_;
    std::atomic<bool> pending_{false};
    double reported_ = 0; // under mutex_
};

} // namespace quorvex::detail
