#pragma once

// The sieve's cost model: which way a range is sieved, from measured costs per number, per
// sieving prime and per crossing (tuning.hpp), within a bound on the memory of the buckets.

#include "tuning.hpp"

#include <cstddef>
#include <cstdint>

namespace quorvex::detail {

class SievingPrimeTable;

// How a range is sieved: the sieve limit, and whether the sieving primes are made once and
// kept (in buckets) or made afresh for each of a few large segments. Made once for a range
// and shared by the sieves of its pieces, which may run on several threads.
struct SievePlan {
    // The cheapest way for [lower, upper] whose buckets take at most bucketBudget bytes.
    SievePlan(std::uint64_t lower, std::uint64_t upper,
              double bucketBudget = tuning::kMaxBucketBytes);
    // A chosen way, so that every way can be checked against the others.
    struct Way {
        std::uint64_t sieveLimit;
        bool streamed;
    };
    explicit SievePlan(Way way) : sieveLimit(way.sieveLimit), streamed(way.streamed) {}

    // How wide the pieces of a range are when several threads share it: at least minWidth
    // and, as far as maxWidth allows, wide enough that making and placing the sieving primes
    // at a piece's start costs little.
    std::uint64_t pieceWidth(std::uint64_t minWidth, std::uint64_t maxWidth) const noexcept;
    // The width from which making and placing the sieving primes at a piece's start costs
    // little next to sieving the piece.
    std::uint64_t cheapPieceWidth() const noexcept;
    // The numbers one full segment of this plan's sieves covers.
    std::uint64_t segmentNumbers() const noexcept;
    // The most primes one segment of any sieve of this plan can hold.
    std::size_t maxPrimesPerSegment() const noexcept;
    // The bytes of one full segment.
    std::size_t segmentBytes() const noexcept;

    std::uint64_t sieveLimit;
    // The sieving primes are made afresh for each (large) segment instead of being kept.
    bool streamed = false;
    // Segments of 2^segmentShift bytes unless streamed.
    unsigned segmentShift = tuning::kSegmentShift;
    // Where the sieves read their sieving primes above 2^16 from, when they are made once
    // for all of them (and outlive them); else each sieve makes its own.
    const SievingPrimeTable* primes = nullptr;
};

// The widest range ending at `upper` whose sieving primes, kept, fit bucketBudget bytes of
// buckets; a wider one is cut into pieces of this width, each placing the primes anew.
std::uint64_t widestKeptWidth(std::uint64_t upper, double bucketBudget) noexcept;

// How a sieved count of [lower, upper] is cut into pieces that threads take in turn. All
// threads' buckets together take no more than one thread's would (so more threads never
// take more memory than their segments), and where several pieces would each make the same
// sieving primes, they are made once into a table that all read (counted in that memory).
struct CountLayout {
    SievePlan plan;       // of every piece
    std::uint64_t width;  // of a piece; the last may be narrower
    std::uint64_t pieces; // of `width` numbers, but the last
    unsigned threads;     // worth running: more would cost more than they save
    bool sharesPrimes;    // the sieving primes above 2^16 are made once, into a table
    double tableNumbers;  // the numbers the table's making costs as much as sieving
    // Above 1, the threads take the pieces one at a time all together, each crossing off one
    // band of the sieving primes (SievingBand) from the table: then memory is one thread's
    // whatever the width.
    unsigned bands;
};
// For up to `threads` threads (at least one), lower >= 7.
CountLayout layCount(std::uint64_t lower, std::uint64_t upper, unsigned threads);

// How many of `threads` threads may share the segments of a sieve of this plan for a range
// ending at `upper`, each with its band of the sieving primes: 1 where the plan keeps no
// sieving primes of its own, at most as many as the first band's share of each segment's
// own work allows.
unsigned bandsWorthRunning(const SievePlan& plan, std::uint64_t upper, unsigned threads) noexcept;

// The bytes the buckets take at most for a range of `width` numbers ending at `upper` whose
// sieving primes up to its root are kept.
double keptBucketBytes(std::uint64_t width, std::uint64_t upper) noexcept;

} // namespace quorvex::detail
