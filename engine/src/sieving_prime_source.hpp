#pragma once

// The sieving primes above the table of small primes. Made on demand, a sieve of their own
// (whose sieving primes all come from the table, since they stay below 2^32) hands them out
// ascending, one segment's worth at a time, so that none has to be kept for long. Where many
// sieves need the same primes (the pieces of one count, on several threads), they are made
// once into a SievingPrimeTable and each sieve reads them from there.

#include "mapped_memory.hpp"
#include "segmented_sieve.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace quorvex::detail {

// The primes of [2^16, limit] (limit < 2^32), a bit per number coprime to 30 as in the
// sieve (limit / 30 bytes: 143 MB for every prime below 2^32). Made in chunks that threads
// may make at once, each its own; read-only once made, by any number of threads.
class SievingPrimeTable {
public:
    explicit SievingPrimeTable(std::uint64_t limit);

    std::uint64_t limit() const noexcept { return limit_; }
    std::uint64_t chunks() const noexcept;
    // Sieves chunk k (0 <= k < chunks()) into the table.
    void makeChunk(std::uint64_t k);

    // The primes of [lo, hi] (within the table, hi - lo below 2^16) into `out`, which has
    // room for kRunRoom numbers; returns how many.
    std::size_t readPrimes(std::uint64_t lo, std::uint64_t hi, std::uint32_t* out) const;
    static constexpr std::size_t kRunRoom = ((std::size_t{1} << 16) / 240 + 2) * 64;

private:
    std::uint64_t limit_;
    std::uint64_t base_; // the number before the first byte, a multiple of 30
    std::uint64_t words_;
    MappedMemory memory_;
    std::uint64_t* bits_;
};

class SievingPrimeSource {
public:
    // The primes of [from, limit], made here; 7 <= from and limit < 2^32. For a band of
    // several, from is 2^16 and only the band's primes are made, run by run.
    SievingPrimeSource(std::uint64_t from, std::uint64_t limit, SievingBand band = {});
    // The primes of [2^16, limit] of a band (all of them for the whole band) read from a
    // table that holds them.
    SievingPrimeSource(const SievingPrimeTable& table, std::uint64_t limit, SievingBand band = {});
    ~SievingPrimeSource();
    SievingPrimeSource(const SievingPrimeSource&) = delete;
    SievingPrimeSource& operator=(const SievingPrimeSource&) = delete;

    // The next primes, ascending; empty once all are given.
    std::span<const std::uint32_t> next();

private:
    std::span<const std::uint32_t> nextRead();
    std::span<const std::uint32_t> nextMadeRun();

    std::uint64_t limit_;
    std::unique_ptr<SegmentedSieve> sieve_;    // when made here
    const SievingPrimeTable* table_ = nullptr; // when read
    SievingBand band_;
    std::uint64_t run_;        // the band's run being read or made
    std::uint64_t readTo_ = 0; // within it, the first number not read yet
    std::size_t capacity_;
    std::unique_ptr<std::uint32_t[]> batch_;
};

} // namespace quorvex::detail
