#pragma once

// The hard leaves of the combinatorial count (D in Gourdon's form), by a segmented sieve of
// the odd numbers below x / z in which the primes are crossed off in order.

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

// The hard leaves -mu(m) phi(x / (p_b m), b - 1) of the primes p_b up to xStar: m squarefree
// with its prime factors above p_b and at most y, m <= z < p_b m, and x / (p_b m) >= p_b^2.
// They lie below x / z, in a segmented sieve of the odd numbers in which the primes up to
// xStar are crossed off in order. Threads sieve the segments on their own, each counting its
// leaves as if nothing lay below it; folding the segments in order then gives each leaf of
// p_b what the first b - 1 primes left below its segment.
class SpecialLeaves {
public:
    SpecialLeaves(const CountBounds& bounds, const LeafTables& tables);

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

    const CountBounds& bounds_;
    const LeafTables& tables_;
    std::size_t piRootZ_;
    std::size_t piXStar_;
    // For each prime p_b up to xStar: x / p_b and x / p_b^3, the bound on m of a hard leaf.
    std::vector<std::uint64_t> quotients_;
    std::vector<std::uint64_t> cubeQuotients_;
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
