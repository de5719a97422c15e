#pragma once

// The sieving primes above the table of small primes, made on demand: a sieve of their own
// (whose sieving primes all come from the table, since they stay below 2^32) hands them
// out ascending, one segment's worth at a time, so that none has to be kept for long.

#include "segmented_sieve.hpp"

#include <cstdint>
#include <memory>
#include <span>

namespace quorvex::detail {

class SievingPrimeSource {
public:
    // The primes of [from, limit]; 7 <= from and limit < 2^32.
    SievingPrimeSource(std::uint64_t from, std::uint64_t limit);

    // The next primes, ascending; empty once all are given.
    std::span<const std::uint32_t> next();

private:
    SegmentedSieve sieve_;
    std::unique_ptr<std::uint32_t[]> batch_;
};

} // namespace quorvex::detail
