#pragma once

// Plain trial division, written as simply as possible, to check the engine against on
// small numbers.

#include <cstdint>
#include <vector>

namespace quorvex::reference {

// The smallest divisor above 1, or 0 when n is prime (1 counts as prime; 0 has divisor 2).
inline std::uint64_t smallestDivisor(std::uint64_t n) {
    if (n == 0) {
        return 2;
    }
    for (std::uint64_t d = 2; d * d <= n; ++d) {
        if (n % d == 0) {
            return d;
        }
    }
    return 0;
}

inline bool isPrime(std::uint64_t n) {
    return smallestDivisor(n) == 0;
}

inline std::vector<std::uint64_t> factors(std::uint64_t n) {
    std::vector<std::uint64_t> result;
    if (n < 2) {
        return result;
    }
    for (std::uint64_t d = 2; d * d <= n; ++d) {
        while (n % d == 0) {
            result.push_back(d);
            n /= d;
        }
    }
    if (n > 1) {
        result.push_back(n);
    }
    return result;
}

} // namespace quorvex::reference
