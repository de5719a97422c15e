#pragma once

#include <cstdint>
#include <optional>

namespace quorvex {

// Told how far long work has come. Calls may come from any of the work's threads, but never
// two at once; each must return quickly, since a worker waits for it.
class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    // `fraction` of the work is done (0 to 1, never less than in the call before); `found` is
    // how many primes were counted so far, where the work counts them one by one.
    virtual void advanced(double fraction, std::optional<std::uint64_t> found) = 0;
};

} // namespace quorvex
