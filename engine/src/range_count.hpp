#pragma once

// Counting the primes of a range the cheapest way: as pi(upper) - pi(lower - 1) where the
// formula costs less than sieving the range, else by the sieve, in pieces that the threads
// of one pool take in turn within one memory budget for all of them.

#include "engine/progress.hpp"

#include <cstdint>
#include <optional>
#include <stop_token>

namespace quorvex::detail {

// Whether [lower, upper] is counted through pi, the cost model's choice.
bool countsThroughPi(std::uint64_t lower, std::uint64_t upper) noexcept;

// The primes of [lower, upper] (1 not counted) the cheapest way, on up to `threads` threads,
// telling `progress` (if any) how far it has come. Once `stop` is requested every thread
// ends after the piece at hand, and there is no count.
std::optional<std::uint64_t> countRange(std::uint64_t lower, std::uint64_t upper, unsigned threads,
                                        std::stop_token stop = {},
                                        ProgressObserver* progress = nullptr);

// The same by sieving, whatever it costs. Its buckets take at most kMaxBucketBytes whatever
// the thread count (each thread a share); beyond them, a thread holds a segment or two.
std::optional<std::uint64_t> sieveCount(std::uint64_t lower, std::uint64_t upper, unsigned threads,
                                        std::stop_token stop = {},
                                        ProgressObserver* progress = nullptr);

} // namespace quorvex::detail
