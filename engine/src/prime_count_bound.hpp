#pragma once

// A safe upper bound on the number of primes (1 included) in [lower, upper], from proven
// bounds on pi(x) (Rosser-Schoenfeld, Dusart) and on primes in short intervals
// (Montgomery-Vaughan). Close to the true count for wide ranges, within a small factor for
// narrow ones.

#include <cstdint>

namespace quorvex::detail {

std::uint64_t primeCountUpperBound(std::uint64_t lower, std::uint64_t upper) noexcept;

} // namespace quorvex::detail
