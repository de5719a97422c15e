#pragma once

// Phi0, the ordinary leaves of the combinatorial count.

#include "count_tables.hpp"

#include <atomic>
#include <cstdint>

namespace quorvex::detail {

// The ordinary leaves mu(n) phi(x / n, 6) over the squarefree n <= z free of the tiny primes
// whose prime factors are all at most y, summed modulo 2^64. The n are made as products of
// ascending primes; an item takes those whose least prime factor is one prime, or, above
// sqrt(z) where n is that prime alone, a batch of primes.
class OrdinaryLeaves {
public:
    OrdinaryLeaves(const CountBounds& bounds, const LeafTables& tables);

    std::uint64_t itemCount() const noexcept;
    // Any thread, each item once.
    void sumItem(std::uint64_t k);
    // Once every item is summed.
    std::uint64_t sum() const noexcept { return sum_; }

private:
    const CountBounds& bounds_;
    const LeafTables& tables_;
    std::uint64_t piRootZ_;
    std::uint64_t piY_;
    std::atomic<std::uint64_t> sum_;
};

} // namespace quorvex::detail
