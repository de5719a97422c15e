#pragma once

// The primes below tuning::kSmallPrimeBound, with what a division-free divisibility test
// needs: for an odd prime p, n is a multiple of p exactly when n * inverse <= limit, where
// inverse is p's inverse modulo 2^64 and limit is floor((2^64 - 1) / p).

#include "tuning.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvex::detail {

// pi(2^16); small_primes.cpp checks it against the bound at compile time.
inline constexpr std::size_t kSmallPrimeCount = 6542;

struct SmallPrime {
    std::uint32_t prime;
    std::uint64_t inverse; // 0 for 2, which has none
    std::uint64_t limit;
};

extern const std::array<SmallPrime, kSmallPrimeCount> kSmallPrimes;

// The index-th prime (2 is the 0th), for compile-time bounds derived from the table.
constexpr std::uint32_t smallPrimeAt(std::size_t index) {
    std::uint32_t candidate = 1;
    for (std::size_t found = 0; found <= index;) {
        ++candidate;
        bool prime = true;
        for (std::uint32_t d = 2; d * d <= candidate; ++d) {
            prime = prime && candidate % d != 0;
        }
        found += prime ? 1 : 0;
    }
    return candidate;
}

inline bool isMultipleOf(std::uint64_t n, const SmallPrime& p) noexcept {
    return n * p.inverse <= p.limit;
}

// The multiplicative inverse of odd n modulo 2^64 (Newton's iteration, 3 -> 96 bits).
constexpr std::uint64_t inverseModWord(std::uint64_t n) noexcept {
    std::uint64_t inverse = n;
    for (int i = 0; i < 5; ++i) {
        inverse *= 2 - n * inverse;
    }
    return inverse;
}

} // namespace quorvex::detail
