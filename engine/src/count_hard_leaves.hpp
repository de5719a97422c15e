#pragma once

// The hard special leaves of the combinatorial count, by a segmented sieve of the odd
// numbers up to x / y in which the primes are crossed off in order.

#include "count_sieve.hpp"
#include "count_tables.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace quorvex::detail {

// What one segment of the special-leaf sieve yields, counted as if nothing lay below it.
struct SegmentLeaves {
    std::uint64_t sum = 0;           // modulo 2^64, as every sum of the leaves
    std::vector<std::int64_t> left;  // left[b]: the numbers the first b - 1 primes leave
    std::vector<std::int64_t> signs; // signs[b]: the leaves of p_b, each with its sign
};

// The special leaves by a segmented sieve of the odd numbers of [1, x / y] in which the
// primes are crossed off in order. Threads sieve the segments on their own, each counting
// its leaves as if nothing lay below it; folding the segments in order then gives each leaf
// of p_b what the first b - 1 primes left below its segment.
class SpecialLeaves {
public:
    SpecialLeaves(std::uint64_t x, std::uint64_t y, const LeafTables& tables);

    std::uint64_t segmentCount() const noexcept { return segments_; }

    // What one thread sieves with.
    class Scratch {
    public:
        explicit Scratch(const SpecialLeaves& leaves) : segment_(leaves.segmentBits_) {}

    private:
        friend class SpecialLeaves;
        OddSegment segment_;
        SegmentLeaves found_;
    };

    // Any thread, each segment once.
    void sieveSegment(std::uint64_t k, Scratch& scratch);

    // Once every segment is sieved; modulo 2^64.
    std::uint64_t sum() const noexcept { return sum_; }

private:
    void fold(const SegmentLeaves& found);

    std::uint64_t x_;
    std::uint64_t y_;
    const LeafTables& tables_;
    std::uint64_t limit_;
    std::size_t segmentBits_;
    std::uint64_t segments_;
    std::mutex mutex_;
    std::uint64_t folded_ = 0; // the segments folded in so far
    // Segments sieved before one below them wait here.
    std::map<std::uint64_t, SegmentLeaves> waiting_;
    std::vector<std::int64_t> leftBelow_; // per b, what the segments folded in left
    std::uint64_t sum_ = 0;
};

} // namespace quorvex::detail
