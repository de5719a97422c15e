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

std::size_t SievingPrimeTable::readPrimes(std::uint64_t& word, std::uint32_t* out,
                                          std::size_t capacity) const {
    std::size_t count = 0;
    for (; word < words_ && count < capacity; ++word) {
        std::uint64_t bits = bits_[word];
        const std::uint64_t wordFirst = base_ + 240 * word;
        while (bits != 0) {
            out[count++] =
                static_cast<std::uint32_t>(wordFirst + wheel::kBitValues[std::countr_zero(bits)]);
            bits &= bits - 1;
        }
    }
    return count;
}

SievingPrimeSource::SievingPrimeSource(std::uint64_t from, std::uint64_t limit)
    : limit_(limit), sieve_(std::make_unique<SegmentedSieve>(from, limit)),
      capacity_(sieve_->maxPrimesPerSegment()),
      // Not zero-filled: a segment's primes touch only the front of it.
      batch_(std::make_unique_for_overwrite<std::uint32_t[]>(capacity_)) {}

SievingPrimeSource::SievingPrimeSource(const SievingPrimeTable& table, std::uint64_t limit)
    : limit_(limit), table_(&table), capacity_(kTableBatch),
      batch_(std::make_unique_for_overwrite<std::uint32_t[]>(kTableBatch + 64)) {}

SievingPrimeSource::~SievingPrimeSource() = default;

std::span<const std::uint32_t> SievingPrimeSource::next() {
    if (table_ != nullptr) {
        const std::size_t count = table_->readPrimes(word_, batch_.get(), capacity_);
        const std::uint32_t* const end =
            std::upper_bound(batch_.get(), batch_.get() + count, limit_);
        if (end != batch_.get() + count) {
            word_ = ~std::uint64_t{0} >> 1; // past the limit: nothing more
        }
        return {batch_.get(), end};
    }
    while (sieve_->sieveNext()) {
        if (const std::size_t count = sieve_->collectSievingPrimes(batch_.get()); count > 0) {
            return {batch_.get(), count};
        }
    }
    return {};
}

} // namespace quorvex::detail
