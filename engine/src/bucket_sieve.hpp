#pragma once

// The sieving primes that are large next to a segment of the sieve: each hits a segment at
// most a few times, so walking all of them in every segment would cost far more than their
// crossings. Each prime waits instead in the bucket of the segment that holds its next
// multiple; a segment takes only its own bucket, crosses those multiples off, and files
// each prime again under the segment of its next multiple. The buckets form a ring as long
// as the farthest step of the largest prime; they are chains of fixed blocks drawn from a
// pool that grows only while the number of waiting primes grows, so the sieve itself
// allocates nothing once that number stops growing.

#include "mapped_memory.hpp"
#include "wheel.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvex::detail {

// The blocks that buckets are made of, for the bucket sieves one thread runs, at once or in
// turn: a sieve's blocks serve the next one, so a thread that sieves many pieces pays for
// their pages once. Blocks of 8 KiB, aligned to their size, in slabs of 2 MiB
// (straight from the kernel, so that the slabs of many short-lived sieves do not scatter the
// allocator's arenas; the first few in huge pages), returned to it when the pool goes.
class BucketBlocks {
public:
    static constexpr std::size_t kBlockBytes = 8192;

    BucketBlocks() = default;
    BucketBlocks(const BucketBlocks&) = delete;
    BucketBlocks& operator=(const BucketBlocks&) = delete;

    // A free block (its first kBlockBytes bytes), fresh from the kernel if none is left.
    void* take();
    void give(void* block) noexcept {
        auto* const free = static_cast<Free*>(block);
        free->next = free_;
        free_ = free;
    }

private:
    struct Free {
        Free* next;
    };
    std::vector<MappedMemory> slabs_;
    Free* free_ = nullptr;
};

class BucketSieve {
public:
    // Segments of 2^segmentShift bytes (30 numbers a byte) of a range of totalBytes bytes,
    // with sieving primes up to maxPrime; severalPerSegment when they mostly have several
    // multiples in a segment.
    BucketSieve(unsigned segmentShift, std::uint64_t totalBytes, std::uint64_t maxPrime,
                bool severalPerSegment, BucketBlocks& blocks);
    // Gives the blocks of primes still waiting back to the pool.
    ~BucketSieve();
    BucketSieve(const BucketSieve&) = delete;
    BucketSieve& operator=(const BucketSieve&) = delete;

    // Files a prime (prime / 30) whose next multiple to cross off lies at global byte
    // `byte`, at or after the current segment, in lane 8 * (wheel index of the prime's
    // residue) + (wheel index of its cofactor's); where the primes mostly hit a segment
    // once, the lane is the state on the wheel of 2310 (wheel::kBigWheelCrossing).
    void add(std::uint32_t quotient, unsigned lane, std::uint64_t byte) {
        if (byte < totalBytes_) {
            const std::uint64_t local = byte & ((std::uint64_t{1} << segmentShift_) - 1);
            push(ends_[((byte >> segmentShift_) & ringMask_) * lanes_ + (lane & (lanes_ - 1))],
                 Entry{quotient, static_cast<std::uint32_t>(local << laneBits_ | lane)});
        }
    }

    // Crosses off the multiples that fall into segment `segment` (its first `length` bytes at
    // `bytes`), and files every prime with a multiple left under a later segment. Segments
    // come in ascending order.
    void crossOff(std::uint64_t segment, std::uint8_t* bytes, std::size_t length);

private:
    // A prime waiting in a bucket: prime / 30, and the byte of its next multiple within that
    // bucket's segment with the wheel indices of the prime and the cofactor (8 bytes).
    struct Entry {
        std::uint32_t quotient;
        std::uint32_t packed; // byte << laneBits_ | lane
    };
    // Blocks of 8 KiB, aligned to their size: the end of a bucket's newest block tells by its
    // address alone when the block is full, and which block it is.
    static constexpr std::size_t kBlockBytes = BucketBlocks::kBlockBytes;
    static constexpr std::size_t kBlockEntries = (kBlockBytes - sizeof(void*)) / sizeof(Entry);
    struct Block {
        Block* next; // the older, full block of the same bucket
        Entry entries[kBlockEntries];
    };
    static Block* blockOf(const Entry* entry) {
        return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(entry) &
                                        ~(kBlockBytes - 1));
    }

    // Files an entry in the bucket whose newest block ends at `end`.
    void push(Entry*& end, Entry entry) {
        // An empty bucket (null) or a full newest block (its end is the next block's start).
        if ((reinterpret_cast<std::uintptr_t>(end) & (kBlockBytes - 1)) == 0) [[unlikely]] {
            end = startBlock(end);
        }
        *end++ = entry;
    }
    // A new newest block for the bucket that ends at `end`; its first entry.
    Entry* startBlock(Entry* end);
    // The blocks of a bucket (whose newest block ends at `end`), newest first, each handed
    // to cross(first entry, end) and then back to the pool.
    template <typename Cross>
    void drainBucket(Entry* end, Cross cross);
    void crossOffSparse(std::uint64_t segment, std::uint8_t* bytes);
    void crossOffDense(std::uint64_t segment, std::uint8_t* bytes, std::size_t length);
    // The entries of lane kLane (8 * residue index + cofactor's wheel index) of a dense bucket.
    template <unsigned kLane>
    void crossOffLane(const Entry* entry, const Entry* stop, std::uint64_t first,
                      std::uint8_t* bytes, std::size_t length);

    unsigned segmentShift_;
    bool severalPerSegment_;
    std::uint64_t totalBytes_; // multiples from this byte on lie outside the range
    std::uint64_t ringMask_;
    // A dense bucket has a lane for each pair of wheel indices of prime and cofactor, so
    // that each lane runs one loop whose way into the wheel is fixed; a sparse one has one.
    unsigned lanes_;
    unsigned laneBits_; // below the byte in an entry: 6 for a lane, 12 for a state
    // The end of the newest block of each coming segment's bucket lanes (null when empty),
    // by (segment & ringMask_) * lanes_ + lane.
    std::vector<Entry*> ends_;
    BucketBlocks* blocks_;
};

} // namespace quorvex::detail
