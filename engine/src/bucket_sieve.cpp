#include "bucket_sieve.hpp"

#include "tuning.hpp"
#include "walking_primes.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <utility>

namespace quorvex::detail {

BucketSieve::BucketSieve(unsigned segmentShift, std::uint64_t totalBytes, std::uint64_t maxPrime,
                         bool severalPerSegment, BucketBlocks& blocks)
    : segmentShift_(segmentShift), severalPerSegment_(severalPerSegment), totalBytes_(totalBytes),
      blocks_(&blocks) {
    // A prime's next multiple lies at most 6 * prime / 30 + 1 bytes beyond the current one
    // (14 * prime / 30 + 1 on the wheel of 2310), so the ring spans that many segments and
    // one more, or the whole range if shorter.
    const std::uint64_t gap = severalPerSegment ? 6 : wheel::kBigWheelMaxGap;
    const std::uint64_t reach = ((maxPrime / 30 * gap + gap + 1) >> segmentShift) + 2;
    ringMask_ = std::bit_ceil(std::min(reach, ((totalBytes - 1) >> segmentShift) + 1)) - 1;
    lanes_ = severalPerSegment ? 64 : 1;
    laneBits_ = severalPerSegment ? 6 : 12;
    ends_.assign((ringMask_ + 1) * lanes_, nullptr);
}

void* BucketBlocks::take() {
    if (free_ == nullptr) {
        // Not zero-filled by us: entries are written before they are read.
        const bool huge = slabs_.size() < tuning::kHugePageBucketSlabs;
        const auto start = reinterpret_cast<std::uintptr_t>(
            slabs_.emplace_back(mapMemory(kSlabBytes, huge)).get());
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
        crossOffDense(segment, bytes, length);
    } else {
        crossOffSparse(segment, bytes);
    }
}

template <typename Cross>
void BucketSieve::drainBucket(Entry* end, Cross cross) {
    // The newest block up to `end`, then the older ones, which are full.
    Block* block = blockOf(end - 1);
    const Entry* stop = end;
    while (block != nullptr) {
        cross(block->entries, stop);
        Block* const done = block;
        block = block->next;
        stop = block == nullptr ? nullptr : block->entries + kBlockEntries;
        blocks_->give(done);
    }
}

// Each entry crosses one multiple, and a prime with another multiple in this segment is
// filed under it again and crossed in the next pass: for primes that mostly hit a segment
// once, that keeps the loop free of unpredictable branches. They walk the wheel of 2310.
void BucketSieve::crossOffSparse(std::uint64_t segment, std::uint8_t* bytes) {
    using wheel::kBigWheelCrossing;
    static_assert(tuning::kSegmentShift + 12 <= 32, "a segment's byte and a state in 32 bits");
    const std::uint64_t first = segment << segmentShift_;
    const std::uint64_t localMask = (std::uint64_t{1} << segmentShift_) - 1;
    // Locals, since the stores into the segment might alias any member as far as the
    // compiler knows.
    const std::uint64_t totalBytes = totalBytes_;
    const unsigned shift = segmentShift_;
    const std::uint64_t ringMask = ringMask_;
    Entry** const ends = ends_.data();
    Entry** const slot = ends + (segment & ringMask);
    for (Entry* end = std::exchange(*slot, nullptr); end != nullptr;
         end = std::exchange(*slot, nullptr)) {
        drainBucket(end, [&](const Entry* entry, const Entry* stop) {
            for (; entry != stop; ++entry) {
                const std::uint32_t quotient = entry->quotient;
                const std::uint32_t packed = entry->packed;
                const unsigned state = packed & 4095;
                const std::uint64_t i = packed >> 12;
                bytes[i] &= kBigWheelCrossing.keepMask[state];
                const std::uint64_t byte =
                    first + i + std::uint64_t{quotient} * kBigWheelCrossing.gaps[state & 511] +
                    kBigWheelCrossing.extraBytes[state];
                if (byte < totalBytes) {
                    // The next cofactor, from the last of a turn of the wheel to the first.
                    unsigned next = state + 1;
                    next -= (next & 511) == wheel::kBigWheelCount ? wheel::kBigWheelCount : 0;
                    push(ends[(byte >> shift) & ringMask],
                         Entry{quotient,
                               static_cast<std::uint32_t>((byte & localMask) << 12 | next)});
                }
            }
        });
    }
}

// Every multiple of an entry's prime in the segment, walked along the wheel from the lane's
// fixed entry; the prime is then filed under the segment and lane of its next multiple.
template <unsigned kLane>
void BucketSieve::crossOffLane(const Entry* entry, const Entry* stop, std::uint64_t first,
                               std::uint8_t* bytes, std::size_t length) {
    constexpr std::size_t kResidue = kLane >> 3;
    const std::uint64_t localMask = (std::uint64_t{1} << segmentShift_) - 1;
    const std::uint64_t totalBytes = totalBytes_;
    const unsigned shift = segmentShift_;
    const std::uint64_t ringMask = ringMask_;
    Entry** const ends = ends_.data();
    for (; entry != stop; ++entry) {
        const std::uint32_t quotient = entry->quotient;
        const WalkEnd end =
            walkPrime<kResidue>(bytes, length, entry->packed >> 6, quotient, kLane & 7);
        const std::uint64_t byte = first + end.at;
        if (byte < totalBytes) {
            const unsigned lane = kResidue << 3 | end.wheelIndex;
            push(ends[((byte >> shift) & ringMask) * 64 + lane],
                 Entry{quotient, static_cast<std::uint32_t>((byte & localMask) << 6 | lane)});
        }
    }
}

void BucketSieve::crossOffDense(std::uint64_t segment, std::uint8_t* bytes, std::size_t length) {
    using Lane = void (BucketSieve::*)(const Entry*, const Entry*, std::uint64_t, std::uint8_t*,
                                       std::size_t);
    static constexpr auto kLanes = []<unsigned... L>(std::integer_sequence<unsigned, L...>) {
        return std::array<Lane, 64>{&BucketSieve::crossOffLane<L>...};
    }
    (std::make_integer_sequence<unsigned, 64>());
    const std::uint64_t first = segment << segmentShift_;
    Entry** const ends = ends_.data() + (segment & ringMask_) * 64;
    for (unsigned lane = 0; lane < 64; ++lane) {
        // Every multiple in the segment is crossed at once, so none is filed under it again.
        if (Entry* const end = std::exchange(ends[lane], nullptr); end != nullptr) {
            drainBucket(end, [&](const Entry* entry, const Entry* stop) {
                (this->*kLanes[lane])(entry, stop, first, bytes, length);
            });
        }
    }
}

} // namespace quorvex::detail
