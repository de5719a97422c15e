#pragma once

#include <cstdint>
#include <limits>

namespace quorvex {

// Every number of the system: an unsigned 64-bit integer.
using Number = std::uint64_t;

inline constexpr Number kHighestNumber = std::numeric_limits<Number>::max();
// 2^64 - 59: every number above it is composite.
inline constexpr Number kLargestPrime = 18446744073709551557ULL;

} // namespace quorvex
