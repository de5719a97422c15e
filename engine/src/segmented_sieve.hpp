#pragma once

// A segmented sieve of Eratosthenes over the numbers coprime to 30 in [lower, upper],
// lower >= 7. Each byte holds the 8 such numbers of 30 consecutive ones. Segments start
// from pre-sieved patterns for the primes 7 to 157; the other sieving primes cross off their
// multiples along the wheel, split by size: those with several multiples in a segment walk
// every segment, the larger ones wait in buckets for the segments they hit. The sieving
// primes are made segment by segment as the sieve climbs, up to sqrt(upper) and without
// cap. When sieving with all of them would cost more than testing, the sieve stops at a
// lower bound and the survivors above its square go through the Baillie-PSW test, so narrow
// ranges high up stay cheap.
// Working memory: one segment, and the sieving primes that still have a multiple ahead.

#include "bucket_sieve.hpp"
#include "sieve_plan.hpp"
#include "sieving_prime_placement.hpp"
#include "walking_primes.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

namespace quorvex::detail {

class SievingPrimeSource;
class SievingPrimeTable;

// The sieving primes one of several sieves of the same range crosses off, so that threads
// share a piece's work: band `index` of `count` takes every count-th of the table's primes
// and every count-th run of the primes above (runs of 2^16 numbers up to 2^22, of 2^22 above),
// so each band has its share of small and large primes at every segment, and can make its
// own primes run by run. Band 0 also starts its segments from the pre-sieve patterns; the
// others start with every bit set, and the segments of all of them are ANDed.
struct SievingBand {
    unsigned index = 0;
    unsigned count = 1;

    // Run k starts at runStart(k): run 0 at 2^16.
    static constexpr std::uint64_t runStart(std::uint64_t k) noexcept {
        return k < kFineRuns ? (k + 1) << 16 : (k - kFineRuns + 1) << 22;
    }
    static constexpr std::uint64_t runOf(std::uint64_t prime) noexcept {
        return prime < (std::uint64_t{1} << 22) ? (prime >> 16) - 1 : (prime >> 22) + kFineRuns - 1;
    }
    bool takesRun(std::uint64_t prime) const noexcept { return runOf(prime) % count == index; }

    static constexpr std::uint64_t kFineRuns = 63; // of 2^16 numbers, from 2^16 to 2^22
};

// Word w of a segment sieved in bands: the AND of that word of every band's segment.
inline std::uint64_t wordInAllBands(std::span<const std::uint8_t* const> segments,
                                    std::size_t w) noexcept {
    std::uint64_t bits = ~std::uint64_t{0};
    for (const std::uint8_t* const segment : segments) {
        std::uint64_t word;
        std::memcpy(&word, segment + 8 * w, 8);
        bits &= word;
    }
    return bits;
}

class SegmentedSieve {
public:
    SegmentedSieve(std::uint64_t lower, std::uint64_t upper);
    // Sieves a piece of the range the plan was made for, its buckets made of `blocks` if
    // given (a thread that sieves many pieces in turn keeps one), else of its own.
    SegmentedSieve(std::uint64_t lower, std::uint64_t upper, const SievePlan& plan,
                   BucketBlocks* blocks = nullptr, SievingBand band = {});
    ~SegmentedSieve();
    SegmentedSieve(const SegmentedSieve&) = delete;
    SegmentedSieve& operator=(const SegmentedSieve&) = delete;

    // Sieves the next segment; false once the range is done, or once `stop` (stopWhen) is
    // requested: then a segment cut short is never delivered.
    bool sieveNext();
    // Placing the sieving primes up to 2^32 for a range high up takes seconds before the
    // first segment is done, so a stop is looked at between their batches as well.
    void stopWhen(std::stop_token stop) { stop_ = std::move(stop); }

    // The primes of the current segment, ascending, written to `out`, which must hold
    // maxPrimesPerSegment() numbers. Returns how many.
    std::size_t collect(std::uint64_t* out) const;
    // The same for a full sieve below 2^32, into 32-bit numbers, from the segment's words
    // (of 8 bytes) [fromWord, toWord) only if given.
    std::size_t collectSievingPrimes(std::uint32_t* out, std::size_t fromWord = 0,
                                     std::size_t toWord = ~std::size_t{0}) const;
    // The words of 8 bytes of the current segment (the last may be partly past it).
    std::size_t segmentWords() const noexcept { return (segmentLength_ + 7) / 8; }
    // The number of primes of the current segment.
    std::uint64_t count();
    // The number of primes of the current segment up to n; only for full sieves, and with
    // n ascending between two calls of sieveNext.
    std::uint64_t countUpTo(std::uint64_t n);
    // The largest number the current segment covers.
    std::uint64_t segmentLast() const noexcept;
    // The number before the current segment's first byte (byte 0 holds the 30 after it).
    std::uint64_t segmentFirst() const noexcept { return base_ + 30 * segmentStart_; }
    // The bytes of the current segment.
    std::span<const std::uint8_t> segmentBytes() const noexcept {
        return {segment_.data(), segmentLength_};
    }

    std::size_t maxPrimesPerSegment() const noexcept { return segmentBytes_ * 8; }

private:
    void reserveWalkingLanes();
    void addTablePrimes();
    std::unique_ptr<SievingPrimeSource> madeSource(std::uint64_t limit) const;
    void addMadePrimes(std::uint64_t limit);
    // Files a sieving prime with the primes that walk every segment or in the buckets, from
    // its first multiple to cross off, which lies in the range's bytes at or after the
    // current segment's first number.
    void fileSievingPrime(std::uint32_t prime, Placement placed);
    // The prime and where it stands, from that multiple.
    static SievingPrime walkingPrime(std::uint32_t prime, Placement placed) noexcept;
    void crossOffOne(std::size_t length, SievingPrime& p);
    void crossOffWalking(std::size_t length);
    void crossOffStreamed(std::size_t length);
    void fillFromPattern(std::size_t length);
    void maskEnds(std::size_t length);

    std::uint64_t lower_;
    std::uint64_t upper_;
    std::stop_token stop_;
    std::uint64_t base_; // lower rounded down to a multiple of 30: the number before byte 0
    std::uint64_t totalBytes_;
    std::uint64_t sieveLimit_;
    bool testSurvivors_;
    bool streamed_;
    const SievingPrimeTable* table_; // the plan's sieving primes above 2^16, if made once
    SievingBand band_;
    unsigned segmentShift_ = 0; // segments of 2^segmentShift_ bytes, unless streamed
    std::size_t segmentBytes_;
    std::uint64_t mediumLimit_;      // sieving primes above it go to the buckets
    std::uint64_t segmentStart_ = 0; // global byte of the current segment
    std::uint64_t nextSegmentStart_ = 0;
    std::size_t segmentLength_ = 0;
    std::size_t countedBytes_ = 0; // of the current segment, by countUpTo
    std::uint64_t countedPrimes_ = 0;
    // The sieving primes small enough to cross the segment chunk by chunk, by the wheel index
    // of their residue, so that each list runs one specialised loop; the larger ones that
    // walk every segment, in lanes.
    WalkingLanes chunkedLanes_;
    WalkingLanes walkingLanes_;
    std::uint64_t sparseLimit_ = ~std::uint64_t{0}; // sieving primes above it have two
                                                    // multiples in a segment or fewer
    std::unique_ptr<BucketBlocks> ownBlocks_;       // unless given
    std::optional<BucketSieve> buckets_;            // the others above mediumLimit_
    std::optional<BucketSieve> sparseBuckets_;      // those above sparseLimit_
    std::unique_ptr<SievingPrimeSource> source_;    // the kept sieving primes not yet placed
    std::span<const std::uint32_t> pending_;        // made but not yet placed
    std::vector<std::uint8_t> segment_;             // padded with zero bytes to whole words
    std::unique_ptr<std::uint64_t[]> scratch_;      // survivors to test, when counting
};

} // namespace quorvex::detail
