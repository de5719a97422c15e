#pragma once

// Counting primes without listing them: a sieve for narrow ranges and the combinatorial
// method of Lagarias, Miller and Odlyzko for pi(x) on wide ones.

#include <cstdint>
#include <optional>
#include <stop_token>

namespace quorvex::detail {

// The primes of [lower, upper] (1 not counted), by sieving the range.
std::uint64_t sievePrimeCount(std::uint64_t lower, std::uint64_t upper);

// pi(x), the number of primes up to x (1 not counted), by the combinatorial method on up to
// `threads` threads; exact for every 64-bit x.
std::uint64_t primePi(std::uint64_t x, unsigned threads = 1);

// The primes of [lower, upper] (1 not counted) by whichever of the two costs less, on up to
// `threads` threads. Once `stop` is requested the combinatorial method and the threaded
// sieve end on every thread after the piece at hand, and there is no count.
std::optional<std::uint64_t> countPrimes(std::uint64_t lower, std::uint64_t upper, unsigned threads,
                                         std::stop_token stop = {});

// Whether countPrimes answers [lower, upper] by the combinatorial method.
bool countsCombinatorially(std::uint64_t lower, std::uint64_t upper) noexcept;

} // namespace quorvex::detail
