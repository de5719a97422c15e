#pragma once

// The sieving primes that hit every segment several times walk it along the wheel, each with
// a loop specialised to its residue modulo 30.

#include "wheel.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace quorvex::detail {

// A sieving prime and where it stands: the global byte of its next multiple to cross off.
struct SievingPrime {
    std::uint64_t offset;      // global byte of the next multiple to cross off
    std::uint32_t quotient;    // prime / 30
    std::uint8_t residueIndex; // wheel index of prime % 30
    std::uint8_t wheelIndex;   // wheel index of the cofactor of the next multiple
};

// Where a walk along the wheel stopped: the byte of the first multiple past the end,
// relative to the bytes walked, and the wheel index of its cofactor.
struct WalkEnd {
    std::uint64_t at;
    unsigned wheelIndex;
};

// Crosses off, in the first `length` bytes at `bytes`, the multiples of a sieving prime
// (prime / 30 = q) whose residue has wheel index A, from the one at byte `at` with cofactor
// wheel index `entry`. Multiples come in cycles of 8 that span exactly `prime` bytes, at
// offsets and with bit masks fixed by A. The entry picks the way into the unrolled cycle, so
// a call has one jump in (none where the entry is a constant), runs whole cycles unrolled,
// and leaves at the first multiple past the end: no loop of single steps with its
// unpredictable exit at either end.
template <std::size_t A>
[[gnu::always_inline]] inline WalkEnd walkPrime(std::uint8_t* bytes, std::uint64_t length,
                                                std::uint64_t at, std::uint64_t q, unsigned entry) {
    constexpr auto mask = [] {
        std::array<std::uint8_t, 8> row{};
        std::copy_n(wheel::kCrossing.keepMask.begin() + 8 * A, 8, row.begin());
        return row;
    }();
    // Multiple j of a cycle lies q * kCycleSteps[j] + extra[j] bytes after multiple 0.
    constexpr std::array<std::uint8_t, 9> kCycleSteps{0, 6, 10, 12, 16, 18, 22, 28, 30};
    constexpr auto extra = [] {
        std::array<std::uint8_t, 9> row{};
        for (std::size_t j = 0; j < 8; ++j) {
            row[j + 1] = static_cast<std::uint8_t>(row[j] + wheel::kCrossing.extraBytes[8 * A + j]);
        }
        return row;
    }();
    const std::uint64_t o1 = q * kCycleSteps[1] + extra[1];
    const std::uint64_t o2 = q * kCycleSteps[2] + extra[2];
    const std::uint64_t o3 = q * kCycleSteps[3] + extra[3];
    const std::uint64_t o4 = q * kCycleSteps[4] + extra[4];
    const std::uint64_t o5 = q * kCycleSteps[5] + extra[5];
    const std::uint64_t o6 = q * kCycleSteps[6] + extra[6];
    const std::uint64_t o7 = q * kCycleSteps[7] + extra[7];
    const std::uint64_t period = q * 30 + wheel::kResidues[A];
    // The first multiple of the prime's current cycle, relative to the bytes; it may lie
    // before them (the sums with the offsets then wrap back to the right bytes).
    std::uint64_t cycle = at - (q * kCycleSteps[entry] + extra[entry]);
    switch (entry) {
    case 0:
        for (;;) {
            if (cycle >= length) {
                return {cycle, 0};
            }
            bytes[cycle] &= mask[0];
            [[fallthrough]];
        case 1:
            if (cycle + o1 >= length) {
                return {cycle + o1, 1};
            }
            bytes[cycle + o1] &= mask[1];
            [[fallthrough]];
        case 2:
            if (cycle + o2 >= length) {
                return {cycle + o2, 2};
            }
            bytes[cycle + o2] &= mask[2];
            [[fallthrough]];
        case 3:
            if (cycle + o3 >= length) {
                return {cycle + o3, 3};
            }
            bytes[cycle + o3] &= mask[3];
            [[fallthrough]];
        case 4:
            if (cycle + o4 >= length) {
                return {cycle + o4, 4};
            }
            bytes[cycle + o4] &= mask[4];
            [[fallthrough]];
        case 5:
            if (cycle + o5 >= length) {
                return {cycle + o5, 5};
            }
            bytes[cycle + o5] &= mask[5];
            [[fallthrough]];
        case 6:
            if (cycle + o6 >= length) {
                return {cycle + o6, 6};
            }
            bytes[cycle + o6] &= mask[6];
            [[fallthrough]];
        default:
            if (cycle + o7 >= length) {
                return {cycle + o7, 7};
            }
            bytes[cycle + o7] &= mask[7];
            for (cycle += period; cycle + o7 < length; cycle += period) {
                bytes[cycle] &= mask[0];
                bytes[cycle + o1] &= mask[1];
                bytes[cycle + o2] &= mask[2];
                bytes[cycle + o3] &= mask[3];
                bytes[cycle + o4] &= mask[4];
                bytes[cycle + o5] &= mask[5];
                bytes[cycle + o6] &= mask[6];
                bytes[cycle + o7] &= mask[7];
            }
        }
    }
}

// Crosses off the multiples of one sieving prime whose residue has wheel index A within the
// `length` bytes from global byte `segmentStart` at `bytes`, and moves it on to its first
// multiple past them.
template <std::size_t A>
void crossOffPrime(std::uint8_t* bytes, std::size_t length, std::uint64_t segmentStart,
                   SievingPrime& p) {
    const WalkEnd end =
        walkPrime<A>(bytes, length, p.offset - segmentStart, p.quotient, p.wheelIndex);
    p.offset = segmentStart + end.at;
    p.wheelIndex = static_cast<std::uint8_t>(end.wheelIndex);
}

// The sieving primes that walk every segment but hit each L1-sized chunk of it only a few
// times, each in the lane of its residue's and its next cofactor's wheel indices, so that a
// lane's loop enters the unrolled wheel at a fixed place (no mispredicted jump per prime);
// after a segment each prime moves to the lane of its next multiple. An entry is 8 bytes:
// prime / 30 and the byte of its next multiple from the current segment's start.
class WalkingLanes {
public:
    // Files a prime (prime / 30 = quotient) in lane 8 * (wheel index of its residue) +
    // (wheel index of the cofactor), its next multiple `at` bytes after the current
    // segment's start (below 2^32: the primes are below 2^18 and their first multiple lies
    // within one step of the segment or at the prime's square).
    void add(std::uint32_t quotient, unsigned lane, std::uint64_t at) {
        Residue& residue = residues_[lane >> 3];
        if (residue.total == residue.capacity) {
            grow(residue);
        }
        const unsigned j = lane & 7;
        residue.lanes[j * residue.capacity + residue.counts[j]++] =
            Entry{quotient, static_cast<std::uint32_t>(at)};
        ++residue.total;
    }

    // Crosses off the multiples in the first `length` bytes at `bytes`, and moves every prime
    // on to the segment that starts right after them.
    void crossOff(std::uint8_t* bytes, std::size_t length) {
        [&]<std::size_t... A>(std::index_sequence<A...>) {
            (crossOffResidue<A>(bytes, length), ...);
        }
        (std::make_index_sequence<8>());
    }

private:
    struct Entry {
        std::uint32_t quotient;
        std::uint32_t at;
    };
    // The primes of one residue: 8 lanes of `capacity` entries each, room for all of them in
    // any one lane, and as many again to move them into.
    struct Residue {
        std::size_t capacity = 0;
        std::size_t total = 0;
        std::array<std::size_t, 8> counts{};
        std::unique_ptr<Entry[]> lanes;
        std::unique_ptr<Entry[]> spare;
    };

    static void grow(Residue& residue) {
        const std::size_t capacity = std::max<std::size_t>(64, 2 * residue.capacity);
        auto lanes = std::make_unique_for_overwrite<Entry[]>(8 * capacity);
        for (std::size_t j = 0; j < 8; ++j) {
            std::copy_n(residue.lanes.get() + j * residue.capacity, residue.counts[j],
                        lanes.get() + j * capacity);
        }
        residue.lanes = std::move(lanes);
        residue.spare = std::make_unique_for_overwrite<Entry[]>(8 * capacity);
        residue.capacity = capacity;
    }

    template <std::size_t A>
    void crossOffResidue(std::uint8_t* bytes, std::size_t length) {
        Residue& residue = residues_[A];
        if (residue.total == 0) {
            return;
        }
        const std::size_t capacity = residue.capacity;
        const Entry* const from = residue.lanes.get();
        Entry* const to = residue.spare.get();
        std::array<Entry*, 8> tails;
        for (std::size_t j = 0; j < 8; ++j) {
            tails[j] = to + j * capacity;
        }
        [&]<std::size_t... E>(std::index_sequence<E...>) {
            (
                [&] {
                    const Entry* entry = from + E * capacity;
                    const Entry* const stop = entry + residue.counts[E];
                    for (; entry != stop; ++entry) {
                        const std::uint32_t quotient = entry->quotient;
                        const WalkEnd end = walkPrime<A>(bytes, length, entry->at, quotient, E);
                        *tails[end.wheelIndex]++ =
                            Entry{quotient, static_cast<std::uint32_t>(end.at - length)};
                    }
                }(),
                ...);
        }
        (std::make_index_sequence<8>());
        for (std::size_t j = 0; j < 8; ++j) {
            residue.counts[j] = static_cast<std::size_t>(tails[j] - (to + j * capacity));
        }
        std::swap(residue.lanes, residue.spare);
    }

    std::array<Residue, 8> residues_;
};

} // namespace quorvex::detail
