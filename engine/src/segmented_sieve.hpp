#pragma once

// A segmented sieve of Eratosthenes over the numbers coprime to 30 in [lower, upper],
// lower >= 7. Each byte holds the 8 such numbers of 30 consecutive ones. Segments start
// from pre-sieved patterns for the primes 7 to 97; the other sieving primes cross off their
// multiples along the wheel. When sieving with every prime up to sqrt(upper) would cost
// more than testing, the sieve stops at a lower bound and the survivors above its square
// go through the Baillie-PSW test, so narrow ranges high up stay cheap.
// Working memory: the sieving primes (up to sqrt(upper)) and one segment.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quorvex::detail {

// What a range is sieved with: the sieve limit and the crossing primes (101 up to it). Built
// once for a range and shared by the sieves of its pieces, which may run on several threads.
struct SievePlan {
    SievePlan(std::uint64_t lower, std::uint64_t upper);

    // How wide the pieces of a range are when several threads share it: at least minWidth
    // and, as far as maxWidth allows, wide enough that placing the sieving primes at a
    // piece's start costs little.
    std::uint64_t pieceWidth(std::uint64_t minWidth, std::uint64_t maxWidth) const noexcept;
    // The numbers one full segment of this plan's sieves covers.
    std::uint64_t segmentNumbers() const noexcept;
    // The most primes one segment of any sieve of this plan can hold.
    std::size_t maxPrimesPerSegment() const noexcept;

    std::uint64_t sieveLimit;
    // The sieving primes are too many to keep: each segment generates them afresh.
    bool streamed = false;
    std::shared_ptr<const std::vector<std::uint32_t>> primes;
};

class SegmentedSieve {
public:
    SegmentedSieve(std::uint64_t lower, std::uint64_t upper);
    // Sieves a piece of the range the plan was made for.
    SegmentedSieve(std::uint64_t lower, std::uint64_t upper, const SievePlan& plan);

    // Sieves the next segment; false once the range is done.
    bool sieveNext();

    // The primes of the current segment, ascending, written to `out`, which must hold
    // maxPrimesPerSegment() numbers. Returns how many.
    std::size_t collect(std::uint64_t* out) const;
    // The number of primes of the current segment.
    std::uint64_t count();
    // The number of primes of the current segment up to n; only for full sieves, and with
    // n ascending between two calls of sieveNext.
    std::uint64_t countUpTo(std::uint64_t n);
    // The largest number the current segment covers.
    std::uint64_t segmentLast() const noexcept;

    std::size_t maxPrimesPerSegment() const noexcept { return segmentBytes_ * 8; }

    struct SievingPrime {
        std::uint64_t offset;      // global byte of the next multiple to cross off
        std::uint32_t quotient;    // prime / 30
        std::uint8_t residueIndex; // wheel index of prime % 30
        std::uint8_t wheelIndex;   // wheel index of the cofactor of the next multiple
    };

private:
    void addSievingPrimes(const std::vector<std::uint32_t>& primes);
    void addSievingPrime(std::uint32_t prime);
    // The prime with its first multiple at or above `from` that needs crossing off, if any.
    std::optional<SievingPrime> placeSievingPrime(std::uint32_t prime, std::uint64_t from) const;
    void crossOffOne(std::size_t length, SievingPrime& p);
    void crossOffStreamed(std::size_t length);
    void fillFromPattern(std::size_t length);
    void crossOff(std::size_t length);
    void maskEnds(std::size_t length);

    std::uint64_t lower_;
    std::uint64_t upper_;
    std::uint64_t base_; // lower rounded down to a multiple of 30: the number before byte 0
    std::uint64_t totalBytes_;
    std::uint64_t sieveLimit_;
    bool testSurvivors_;
    bool streamed_;
    std::size_t segmentBytes_;
    std::uint64_t segmentStart_ = 0; // global byte of the current segment
    std::uint64_t nextSegmentStart_ = 0;
    std::size_t segmentLength_ = 0;
    std::size_t countedBytes_ = 0; // of the current segment, by countUpTo
    std::uint64_t countedPrimes_ = 0;
    std::vector<SievingPrime> sievingPrimes_;
    std::vector<std::uint8_t> segment_;            // padded with zero bytes to whole words
    std::unique_ptr<std::uint64_t[]> scratch_;     // survivors to test, when counting
    std::unique_ptr<std::uint64_t[]> streamBatch_; // streamed sieving primes
};

} // namespace quorvex::detail
