#include "sieving_prime_source.hpp"

#include "tuning.hpp"
#include "wheel.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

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
      words_(((limit - base_) / 30 + 1 + 7) / 8), memory_(mapHugePages(words_ * 8)),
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

std::size_t SievingPrimeTable::readPrimes(std::uint64_t lo, std::uint64_t hi,
                                          std::uint32_t* out) const {
    std::size_t count = 0;
    for (std::uint64_t word = (lo - base_) / 240; word <= (hi - base_) / 240; ++word) {
        std::uint64_t bits = bits_[word];
        const std::uint64_t wordFirst = base_ + 240 * word;
        while (bits != 0) {
            out[count++] =
                static_cast<std::uint32_t>(wordFirst + wheel::kBitValues[std::countr_zero(bits)]);
            bits &= bits - 1;
        }
    }
    // The first and last words may reach past [lo, hi].
    std::uint32_t* const begin = std::lower_bound(out, out + count, lo);
    std::uint32_t* const end = std::upper_bound(begin, out + count, hi);
    std::memmove(out, begin, static_cast<std::size_t>(end - begin) * sizeof *out);
    return static_cast<std::size_t>(end - begin);
}

SievingPrimeSource::SievingPrimeSource(std::uint64_t from, std::uint64_t limit)
    : limit_(limit), sieve_(std::make_unique<SegmentedSieve>(from, limit)),
      capacity_(sieve_->maxPrimesPerSegment()),
      // Not zero-filled: a segment's primes touch only the front of it.
      batch_(std::make_unique_for_overwrite<std::uint32_t[]>(capacity_)) {}

SievingPrimeSource::SievingPrimeSource(const SievingPrimeTable& table, std::uint64_t limit,
                                       SievingBand band)
    : limit_(limit), table_(&table), band_(band), capacity_(kTableBatch),
      batch_(std::make_unique_for_overwrite<std::uint32_t[]>(kTableBatch +
                                                             SievingPrimeTable::kRunRoom)) {
    // The first run of the band from 2^16 up.
    constexpr std::uint64_t kFirstRun = tuning::kSmallPrimeBound >> SievingBand::kRunShift;
    run_ = kFirstRun + (band.index + band.count - kFirstRun % band.count) % band.count;
}

SievingPrimeSource::~SievingPrimeSource() = default;

std::span<const std::uint32_t> SievingPrimeSource::next() {
    if (table_ != nullptr) {
        std::size_t count = 0;
        for (; count < capacity_ && (run_ << SievingBand::kRunShift) <= limit_;
             run_ += band_.count) {
            const std::uint64_t lo = run_ << SievingBand::kRunShift;
            const std::uint64_t hi =
                std::min(limit_, lo + (std::uint64_t{1} << SievingBand::kRunShift) - 1);
            count += table_->readPrimes(lo, hi, batch_.get() + count);
        }
        return {batch_.get(), count};
    }
    while (sieve_->sieveNext()) {
        if (const std::size_t count = sieve_->collectSievingPrimes(batch_.get()); count > 0) {
            return {batch_.get(), count};
        }
    }
    return {};
}

} // namespace quorvex::detail
