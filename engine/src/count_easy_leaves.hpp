#pragma once

// The easy special leaves of the combinatorial count: those whose phi follows from a table
// of pi, summed without a sieve.

#include "count_tables.hpp"

#include <atomic>
#include <cstdint>

namespace quorvex::detail {

// The easy leaves in batches of primes that threads take in turn.
class EasyLeaves {
public:
    EasyLeaves(std::uint64_t x, std::uint64_t y, const LeafTables& tables);

    std::uint64_t batchCount() const noexcept;

    // Any thread, each batch once.
    void sumBatch(std::uint64_t k);

    // Once every batch is summed; modulo 2^64.
    std::uint64_t sum() const noexcept { return sum_; }

private:
    std::uint64_t x_;
    std::uint64_t y_;
    const LeafTables& tables_;
    std::uint64_t first_;
    std::uint64_t end_;
    std::atomic<std::uint64_t> sum_{0};
};

} // namespace quorvex::detail
