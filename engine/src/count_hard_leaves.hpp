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

// What a run of consecutive segments of the hard leaves' sieve yields, counted as if nothing
// lay below the run; modulo 2^64, as every sum of the leaves.
struct RunLeaves {
    std::uint64_t sum = 0;
    std::vector<std::uint64_t> left;  // left[b]: the numbers the first b - 1 primes leave
    std::vector<std::uint64_t> signs; // signs[b]: the leaves of p_b, each with its sign
    std::size_t primes = 0;           // the notes kept: b below this
};

// The hard leaves -mu(m) phi(x / (p_b m), b - 1) of the primes p_b up to xStar: m squarefree
// with its prime factors above p_b and at most y, m <= z < p_b m, and x / (p_b m) >= p_b^2.
// They lie below x / z, in a segmented sieve of the numbers coprime to 30 in which the primes up to
// xStar are crossed off in order. A thread sieves a run of consecutive segments, each prime
// going on from where it stopped in the segment before, and counts the run's leaves as if
// nothing lay below it; folding the runs in order then gives each leaf of p_b what the first
// b - 1 primes left below its run. The runs grow longer as the leaves thin out.
class SpecialLeaves {
public:
    SpecialLeaves(const CountBounds& bounds, const LeafTables& tables);

    std::uint64_t runCount() const noexcept { return runStarts_.size() - 1; }

    // What one thread sieves with.
    class Scratch {
    public:
        explicit Scratch(const SpecialLeaves& leaves);

    private:
        friend class SpecialLeaves;
        WheelSegment segment_;
        RunLeaves found_;
        // Per prime: its next multiple, and x / p_b over the current segment's start.
        std::vector<WheelSegment::Multiple> multiples_;
        std::vector<std::uint64_t> quotientsAtLow_;
    };

    // Any thread, each run once.
    void sieveRun(std::uint64_t k, Scratch& scratch);

    // Once every run is sieved; modulo 2^64.
    std::uint64_t sum() const noexcept { return sum_; }

private:
    void fold(const RunLeaves& found);

    const CountBounds& bounds_;
    const LeafTables& tables_;
    std::size_t piRootZ_;
    std::size_t piXStar_;
    // For each prime p_b up to xStar: x / p_b and x / p_b^3, the bound on m of a hard leaf.
    std::vector<std::uint64_t> quotients_;
    std::vector<std::uint64_t> cubeQuotients_;
    std::uint64_t limit_;
    std::size_t segmentWords_;
    std::vector<std::uint64_t> runStarts_; // the first segment of each run, then the count
    std::mutex mutex_;
    std::uint64_t folded_ = 0; // the runs folded in so far
    // Runs sieved before one below them wait here.
    std::map<std::uint64_t, RunLeaves> waiting_;
    std::vector<std::uint64_t> leftBelow_; // per b, what the runs folded in left
    std::uint64_t sum_ = 0;
};

} // namespace quorvex::detail
