#pragma once

// Counting primes without listing them: a sieve for narrow ranges and the combinatorial
// method for pi(x), in Gourdon's form.

#include <cstdint>
#include <optional>
#include <stop_token>

namespace quorvex::detail {

class ProgressMeter;

// The primes of [lower, upper] (1 not counted), by sieving the range on this thread.
std::uint64_t sievePrimeCount(std::uint64_t lower, std::uint64_t upper);

// pi(x), the number of primes up to x (1 not counted), exact for every 64-bit x: by the
// combinatorial method on up to `threads` threads (fewer where x is small) from
// kCombinatorialFrom up, by the sieve below. Once `stop` is requested every thread ends after the item at hand, and there is no
// count. `meter` (if any) is given `share` units in all, a part after each item; a whole
// `share` (below 2^53) is given exactly, so the meter can reach its end.
std::optional<std::uint64_t> primePi(std::uint64_t x, unsigned threads, std::stop_token stop = {},
                                     ProgressMeter* meter = nullptr, double share = 0);

// pi(x) by the combinatorial method with the leaves' bounds y and z as given (clamped to where
// the method holds), for x from kMinCombinatorialX up, on `threads` threads however small x
// is: every choice gives the same count.
inline constexpr std::uint64_t kMinCombinatorialX = 100'000;
std::uint64_t combinatorialPi(std::uint64_t x, std::uint64_t y, std::uint64_t z, unsigned threads);

} // namespace quorvex::detail
