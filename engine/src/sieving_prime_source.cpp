#include "sieving_prime_source.hpp"

#include "tuning.hpp"
#include "wheel.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quorvex::detail {
namespace {

// A table chunk spans this many bytes (30 numbers each): several segments of its sieve, and
// enough chunks below 2^32 for every thread to take its turn.
constexpr std::uint64_t kChunkBytes = std::uint64_t{1} << 22;

// A batch read from a table: small, so that a thread's share stays in its caches.
constexpr std::size_t kTableBatch = std::size_t{1} << 14;

} // namespace

SievingPrimeTable::SievingPrimeTable(std::uint64_t limit)
    : limit_(limit), base_(tuning::kSmallPrimeBound - tuning::kSmallPrimeBound % 30),
      words_(((limit - base_) / 30 + 1 + 7) / 8), memory_(mapMemory(words_ * 8)),
      bits_(static_cast<std::uint64_t*>(memory_.get())) {}

std::uint64_t SievingPrimeTable::chunks() const noexcept {
    return (words_ * 8 + kChunkBytes - 1) / kChunkBytes;
}

void SievingPrimeTable::makeChunk(std::uint64_t k) {
    auto* const bytes = reinterpret_cast<std::uint8_t*>(bits_);
    const std::uint64_t first = k * kChunkBytes;
    const std::uint64_t end = std::min(words_ * 8, first + kChunkBytes);
    const std::uint64_t upper = std::min(limit_, base_ + 30 * end - 1);
    std::uint64_t at = first;
    if (base_ + 30 * first < upper) {
        SegmentedSieve sieve(std::max<std::uint64_t>(base_ + 30 * first, tuning::kSmallPrimeBound),
                             upper);
        while (sieve.sieveNext()) {
            const std::span<const std::uint8_t> segment = sieve.segmentBytes();
            std::memcpy(bytes + at, segment.data(), segment.size());
            at += segment.size();
        }
    }
    std::memset(bytes + at, 0, end - at); // the padding past the limit
}

namespace {

// The numbers of the set bits of words [first, last] of a table whose word 0 starts after
// `base`, into `out`, one at a time.
std::size_t readBitsOneByOne(const std::uint64_t* bits, std::uint64_t first, std::uint64_t last,
                             std::uint64_t base, std::uint32_t* out) {
    std::size_t count = 0;
    for (std::uint64_t word = first; word <= last; ++word) {
        std::uint64_t set = bits[word];
        const std::uint64_t wordFirst = base + 240 * word;
        while (set != 0) {
            out[count++] =
                static_cast<std::uint32_t>(wordFirst + wheel::kBitValues[std::countr_zero(set)]);
            set &= set - 1;
        }
    }
    return count;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define QUORVEX_READS_BITS_WIDE 1
// GCC 12 takes the intrinsics' deliberately undefined start values for uninitialised ones.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The same a word at a time in vector registers: the set bits' positions compressed to the
// front, looked up in the byte table of their numbers, widened and stored 16 at a time (the
// slots past a word's primes are overwritten by the next word's), with no branch per prime.
__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2"))) std::size_t
readBitsWide(const std::uint64_t* bits, std::uint64_t first, std::uint64_t last, std::uint64_t base,
             std::uint32_t* out) {
    alignas(64) static constexpr auto kPositions = [] {
        std::array<std::uint8_t, 64> positions{};
        for (std::size_t i = 0; i < 64; ++i) {
            positions[i] = static_cast<std::uint8_t>(i);
        }
        return positions;
    }();
    const __m512i positions = _mm512_load_si512(kPositions.data());
    const __m512i values = _mm512_loadu_si512(wheel::kBitValues.data());
    std::size_t count = 0;
    for (std::uint64_t word = first; word <= last; ++word) {
        const std::uint64_t set = bits[word];
        const __m512i numbers =
            _mm512_permutexvar_epi8(_mm512_maskz_compress_epi8(set, positions), values);
        const __m512i wordFirst = _mm512_set1_epi32(static_cast<int>(base + 240 * word));
        const auto found = static_cast<std::size_t>(std::popcount(set));
        _mm512_storeu_si512(
            out + count,
            _mm512_add_epi32(_mm512_cvtepu8_epi32(_mm512_castsi512_si128(numbers)), wordFirst));
        for (std::size_t more = 16; more < found; more += 16) {
            const __m128i next = more == 16   ? _mm512_extracti32x4_epi32(numbers, 1)
                                 : more == 32 ? _mm512_extracti32x4_epi32(numbers, 2)
                                              : _mm512_extracti32x4_epi32(numbers, 3);
            _mm512_storeu_si512(out + count + more,
                                _mm512_add_epi32(_mm512_cvtepu8_epi32(next), wordFirst));
        }
        count += found;
    }
    return count;
}
#pragma GCC diagnostic pop
#endif

} // namespace

std::size_t SievingPrimeTable::readPrimes(std::uint64_t lo, std::uint64_t hi,
                                          std::uint32_t* out) const {
    const std::uint64_t first = (lo - base_) / 240;
    const std::uint64_t last = (hi - base_) / 240;
#ifdef QUORVEX_READS_BITS_WIDE
    static const bool wide =
        __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("avx512vbmi");
    const std::size_t count = wide ? readBitsWide(bits_, first, last, base_, out)
                                   : readBitsOneByOne(bits_, first, last, base_, out);
#else
    const std::size_t count = readBitsOneByOne(bits_, first, last, base_, out);
#endif
    // The first and last words may reach past [lo, hi].
    std::uint32_t* const begin = std::lower_bound(out, out + count, lo);
    std::uint32_t* const end = std::upper_bound(begin, out + count, hi);
    std::memmove(out, begin, static_cast<std::size_t>(end - begin) * sizeof *out);
    return static_cast<std::size_t>(end - begin);
}

namespace {

// The most primes a run of a band made on its own can hold: a segment of its sieve.
std::size_t madeRunCapacity() {
    return SegmentedSieve(SievingBand::runStart(SievingBand::kFineRuns),
                          SievingBand::runStart(SievingBand::kFineRuns + 1) - 1)
        .maxPrimesPerSegment();
}

} // namespace

SievingPrimeSource::SievingPrimeSource(std::uint64_t from, std::uint64_t limit, SievingBand band)
    : limit_(limit),
      sieve_(band.count == 1 ? std::make_unique<SegmentedSieve>(from, limit) : nullptr),
      band_(band), run_(band.index),
      capacity_(band.count == 1 ? sieve_->maxPrimesPerSegment() : madeRunCapacity()),
      // Not zero-filled: a segment's primes touch only the front of it.
      batch_(std::make_unique_for_overwrite<std::uint32_t[]>(capacity_)) {}

SievingPrimeSource::SievingPrimeSource(const SievingPrimeTable& table, std::uint64_t limit,
                                       SievingBand band)
    : limit_(limit), table_(&table), band_(band), run_(band.index), capacity_(kTableBatch),
      batch_(std::make_unique_for_overwrite<std::uint32_t[]>(kTableBatch +
                                                             SievingPrimeTable::kRunRoom)) {}

SievingPrimeSource::~SievingPrimeSource() = default;

std::span<const std::uint32_t> SievingPrimeSource::next() {
    if (table_ != nullptr) {
        return nextRead();
    }
    if (band_.count > 1) {
        return nextMadeRun();
    }
    while (sieve_->sieveNext()) {
        if (const std::size_t count = sieve_->collectSievingPrimes(batch_.get()); count > 0) {
            return {batch_.get(), count};
        }
    }
    return {};
}

// The band's runs from the table, 2^16 numbers at a time, until the batch is full.
std::span<const std::uint32_t> SievingPrimeSource::nextRead() {
    std::size_t count = 0;
    while (count < capacity_ && SievingBand::runStart(run_) <= limit_) {
        const std::uint64_t from = std::max(readTo_, SievingBand::runStart(run_));
        const std::uint64_t runEnd = std::min(limit_, SievingBand::runStart(run_ + 1) - 1);
        const std::uint64_t to = std::min(runEnd, from + (std::uint64_t{1} << 16) - 1);
        count += table_->readPrimes(from, to, batch_.get() + count);
        readTo_ = to + 1;
        if (to == runEnd) {
            run_ += band_.count;
        }
    }
    return {batch_.get(), count};
}

// The band's next run, made by a sieve of its own (one segment).
std::span<const std::uint32_t> SievingPrimeSource::nextMadeRun() {
    while (SievingBand::runStart(run_) <= limit_) {
        SegmentedSieve sieve(SievingBand::runStart(run_),
                             std::min(limit_, SievingBand::runStart(run_ + 1) - 1));
        run_ += band_.count;
        std::size_t count = 0;
        while (sieve.sieveNext()) {
            count += sieve.collectSievingPrimes(batch_.get() + count);
        }
        if (count > 0) {
            return {batch_.get(), count};
        }
    }
    return {};
}

} // namespace quorvex::detail
