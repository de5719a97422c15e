#include "bucket_sieve.hpp"

#include <algorithm>
#include <bit>
#include <new>
#include <utility>

namespace quorvex::detail {

BucketSieve::BucketSieve(unsigned segmentShift, std::uint64_t totalBytes, std::uint64_t maxPrime,
                         bool severalPerSegment, BucketBlocks& blocks)
    : segmentShift_(segmentShift), severalPerSegment_(severalPerSegment), totalBytes_(totalBytes),
      blocks_(&blocks) {
    // A prime's next multiple lies at most 6 * prime / 30 + 1 bytes beyond the current one,
    // so the ring spans that many segments and one more, or the whole range if shorter.
    const std::uint64_t reach = ((maxPrime / 5 + 1) >> segmentShift) + 2;
    ringMask_ = std::bit_ceil(std::min(reach, ((totalBytes - 1) >> segmentShift) + 1)) - 1;
    ends_.assign(ringMask_ + 1, nullptr);
}

void* BucketBlocks::take() {
    if (free_ == nullptr) {
        // Not zero-filled by us: entries are written before they are read.
        const auto start =
            reinterpret_cast<std::uintptr_t>(slabs_.emplace_back(mapMemory(kSlabBytes)).get());
        for (std::uintptr_t block = start; block < start + kSlabBytes; block += kBlockBytes) {
            give(reinterpret_cast<void*>(block));
        }
    }
    return std::exchange(free_, free_->next);
}

BucketSieve::~BucketSieve() {
    for (Entry* const end : ends_) {
        for (Block* block = end == nullptr ? nullptr : blockOf(end - 1); block != nullptr;) {
            Block* const older = block->next;
            blocks_->give(block);
            block = older;
        }
    }
}

BucketSieve::Entry* BucketSieve::startBlock(Entry* end) {
    static_assert(sizeof(Block) == kBlockBytes);
    auto* const block = static_cast<Block*>(blocks_->take());
    block->next = end == nullptr ? nullptr : blockOf(end - 1);
    return block->entries;
}

void BucketSieve::crossOff(std::uint64_t segment, std::uint8_t* bytes, std::size_t length) {
    if (severalPerSegment_) {
        crossOffBuckets<true>(segment, bytes, length);
    } else {
        crossOffBuckets<false>(segment, bytes, length);
    }
}

// With kEveryMultiple, an entry crosses all its prime's multiples in the segment before it is
// filed under a later one. Without, it crosses one, and a prime with another multiple in this
// segment is filed under it again and crossed in the next pass: for primes that mostly hit a
// segment once, that keeps the loop free of unpredictable branches.
template <bool kEveryMultiple>
void BucketSieve::crossOffBuckets(std::uint64_t segment, std::uint8_t* bytes, std::size_t length) {
    using wheel::kCrossing;
    const std::uint64_t first = segment << segmentShift_;
    const std::uint64_t localMask = (std::uint64_t{1} << segmentShift_) - 1;
    // Locals, since the stores into the segment might alias any member as far as the
    // compiler knows.
    const std::uint64_t totalBytes = totalBytes_;
    const unsigned shift = segmentShift_;
    const std::uint64_t ringMask = ringMask_;
    Entry** const ends = ends_.data();
    const std::uint64_t slot = segment & ringMask;
    for (Entry* end = std::exchange(ends[slot], nullptr); end != nullptr;
         end = std::exchange(ends[slot], nullptr)) {
        // The newest block up to `end`, then the older ones, which are full.
        Block* block = blockOf(end - 1);
        const Entry* stop = end;
        while (block != nullptr) {
            for (const Entry* entry = block->entries; entry != stop; ++entry) {
                const std::uint64_t quotient = entry->quotient;
                std::uint64_t i = entry->packed >> 6;
                unsigned wheel = entry->packed & 63; // 8 * residue index + cofactor index
                do {
                    bytes[i] &= kCrossing.keepMask[wheel];
                    i += quotient * wheel::kSteps[wheel & 7] + kCrossing.extraBytes[wheel];
                    wheel = (wheel & 56) | ((wheel + 1) & 7);
                } while (kEveryMultiple && i < length);
                const std::uint64_t byte = first + i;
                if (byte < totalBytes) {
                    push(ends[(byte >> shift) & ringMask],
                         Entry{entry->quotient,
                               static_cast<std::uint32_t>((byte & localMask) << 6 | wheel)});
                }
            }
            Block* const done = block;
            block = block->next;
            stop = block == nullptr ? nullptr : block->entries + kBlockEntries;
            blocks_->give(done);
        }
    }
}

} // namespace quorvex::detail
