#pragma once

// The easy leaves of the combinatorial count, A and C in Gourdon's form: those whose phi
// follows from pi, summed without a sieve.

#include "count_tables.hpp"
#include "tuning.hpp"

#include <atomic>
#include <cstdint>
#include <vector>

namespace quorvex::detail {

// A and C. C takes the leaves p m of the primes p up to xStar with m <= z < p m and
// x / (p m) < p^2, where phi(x / (p m), b - 1) = pi(x / (p m)) - b + 2: for p up to sqrt(z)
// (C1) m is any squarefree product of primes above p up to y, made prime by prime; above
// (C2), m is a prime. A adds pi(x / (p q)) over the primes xStar < p <= x^(1/3) and
// p < q <= sqrt(x / p), twice where x / (p q) < y. The leaves' values go up to sqrt(x): those
// up to the pi table's end are looked up there, the others in windows of pi above it, each
// sieved by the thread that takes it and counted from its own start; the windows are folded
// in order at the end.
class EasyLeaves {
public:
    // Windows of `windowWidth` numbers, a multiple of 240.
    EasyLeaves(const CountBounds& bounds, const LeafTables& tables,
               std::uint64_t windowWidth = tuning::kEasyLeafWindow);

    std::uint64_t itemCount() const noexcept { return windowsFrom_ + windows_.size(); }

    // What one thread sums with: the window of pi it sieves, and the primes' buffer.
    struct Scratch {
        PiTable window;
        PrimeChunks& chunks;
    };

    // Any thread, each item once.
    void sumItem(std::uint64_t k, Scratch& scratch);
    // Once every item is summed; modulo 2^64.
    std::uint64_t sum() const noexcept;

private:
    // What the leaves in one window of pi add: each counted from the window's start, and
    // their weights, for what lies below the window.
    struct Window {
        std::uint64_t sum = 0;
        std::uint64_t weights = 0;
        std::uint64_t primes = 0; // the primes of the window
    };

    std::uint64_t c1Leaves(std::size_t b) const;
    void windowLeaves(std::size_t b, std::uint64_t low, std::uint64_t high, const PiTable& pi,
                      Window& window) const;

    const CountBounds& bounds_;
    const LeafTables& tables_;
    std::uint64_t tableEnd_; // values up to it are looked up in the pi table
    std::size_t piY_;
    std::size_t piXStar_;
    std::size_t piCubeRoot_;
    std::size_t c1First_; // C1 takes the primes primes[c1First_] to primes[c2First_ - 1]
    std::size_t c2First_; // C2 and A take the primes from primes[c2First_] on
    std::uint64_t batchesFrom_;
    std::uint64_t windowsFrom_;
    std::uint64_t windowWidth_;
    std::atomic<std::uint64_t> sum_{0};
    std::vector<Window> windows_;
};

} // namespace quorvex::detail
