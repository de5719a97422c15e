#pragma once

// The modulo-30 wheel: the eight residues coprime to 30, one bit each in a sieve byte that
// stands for 30 consecutive numbers, and the steps between them.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvex::detail::wheel {

inline constexpr std::array<std::uint8_t, 8> kResidues{1, 7, 11, 13, 17, 19, 23, 29};
// Bit b of a 64-bit word of the sieve (8 bytes, 240 numbers) stands for the word's first
// number plus this.
constexpr std::array<std::uint8_t, 64> makeBitValues() {
    std::array<std::uint8_t, 64> values{};
    for (std::size_t b = 0; b < 64; ++b) {
        values[b] = static_cast<std::uint8_t>(30 * (b / 8) + kResidues[b % 8]);
    }
    return values;
}
inline constexpr auto kBitValues = makeBitValues();

// From residue j to the next one (29 -> 31).
inline constexpr std::array<std::uint8_t, 8> kSteps{6, 4, 2, 4, 2, 4, 6, 2};

// The index of residue r in kResidues, or 8 when r shares a factor with 30.
constexpr std::array<std::uint8_t, 30> makeIndexOf() {
    std::array<std::uint8_t, 30> index{};
    index.fill(8);
    for (std::uint8_t j = 0; j < 8; ++j) {
        index[kResidues[j]] = j;
    }
    return index;
}
inline constexpr auto kIndexOf = makeIndexOf();

// For x mod 30, the distance up to the next residue coprime to 30 (0 when x is one).
constexpr std::array<std::uint8_t, 30> makeDistanceUp() {
    std::array<std::uint8_t, 30> distance{};
    for (int x = 0; x < 30; ++x) {
        int d = 0;
        while (kIndexOf[(x + d) % 30] == 8) {
            ++d;
        }
        distance[x] = static_cast<std::uint8_t>(d);
    }
    return distance;
}
inline constexpr auto kDistanceUp = makeDistanceUp();

// For x mod 30, the distance down to the previous residue coprime to 30 (0 when x is one).
constexpr std::array<std::uint8_t, 30> makeDistanceDown() {
    std::array<std::uint8_t, 30> distance{};
    for (int x = 0; x < 30; ++x) {
        int d = 0;
        while (kIndexOf[(x - d + 30) % 30] == 8) {
            ++d;
        }
        distance[x] = static_cast<std::uint8_t>(d);
    }
    return distance;
}
inline constexpr auto kDistanceDown = makeDistanceDown();

// Crossing off along the wheel: for a prime with residue index a and a cofactor with wheel
// index j (entry 8 * a + j), the bits a sieve byte keeps when their multiple falls on it, and
// the bytes to add beyond (prime / 30) * kSteps[j] to reach the next multiple.
struct CrossingTables {
    std::array<std::uint8_t, 64> keepMask{};
    std::array<std::uint8_t, 64> extraBytes{};
};

constexpr CrossingTables makeCrossingTables() {
    CrossingTables tables;
    for (std::size_t a = 0; a < 8; ++a) {
        for (std::size_t j = 0; j < 8; ++j) {
            const unsigned residue = kResidues[a] * kResidues[j] % 30;
            tables.keepMask[8 * a + j] = static_cast<std::uint8_t>(~(1U << kIndexOf[residue]));
            tables.extraBytes[8 * a + j] =
                static_cast<std::uint8_t>((residue + kResidues[a] * kSteps[j]) / 30);
        }
    }
    return tables;
}
inline constexpr auto kCrossing = makeCrossingTables();

// The wheel of 2310 = 2 * 3 * 5 * 7 * 11 for the sieving primes that wait in buckets and
// mostly hit a segment once: their multiples with cofactors divisible by 7 or 11 are gone
// from the pre-sieve's patterns already, so stepping over those cofactors saves 22 % of the
// crossings. A prime's state is 512 * (wheel index of its residue modulo 30) + the index of
// its cofactor among the 480 residues coprime to 2310.
inline constexpr std::size_t kBigWheelSize = 2310;
inline constexpr std::size_t kBigWheelCount = 480;

constexpr std::array<std::uint16_t, kBigWheelCount + 1> makeBigWheelCofactors() {
    std::array<std::uint16_t, kBigWheelCount + 1> residues{};
    std::size_t count = 0;
    for (std::uint16_t c = 1; c < kBigWheelSize; ++c) {
        if (c % 2 != 0 && c % 3 != 0 && c % 5 != 0 && c % 7 != 0 && c % 11 != 0) {
            residues[count++] = c;
        }
    }
    residues[count] = kBigWheelSize + 1; // the next turn's first
    return residues;
}
inline constexpr auto kBigWheelCofactors = makeBigWheelCofactors();

// For c mod 2310 = r: the distance up to the next residue coprime to 2310 (bits 0-3), that
// residue's index among them (bits 4-12), its quotient by 30 (bits 13-19) and its remainder
// by 30 (bits 20-24). One table lookup places a cofactor.
constexpr std::array<std::uint32_t, kBigWheelSize> makeBigWheelPlaces() {
    std::array<std::uint32_t, kBigWheelSize> places{};
    std::size_t next = 0;
    for (std::size_t r = 0; r < kBigWheelSize; ++r) {
        while (kBigWheelCofactors[next] < r) {
            ++next;
        }
        const std::size_t up = kBigWheelCofactors[next];
        places[r] =
            static_cast<std::uint32_t>((up - r) | next << 4 | (up / 30) << 13 | (up % 30) << 20);
    }
    return places;
}
inline constexpr auto kBigWheelPlaces = makeBigWheelPlaces();

// By state: the bits a sieve byte keeps when the multiple falls on it, and the bytes beyond
// (prime / 30) * gap to the next multiple, where gap is the step to the next cofactor.
struct BigWheelTables {
    std::array<std::uint8_t, 8 * 512> keepMask{};
    std::array<std::uint8_t, 8 * 512> extraBytes{};
    std::array<std::uint8_t, 512> gaps{};
};

constexpr BigWheelTables makeBigWheelTables() {
    BigWheelTables tables;
    for (std::size_t j = 0; j < kBigWheelCount; ++j) {
        tables.gaps[j] =
            static_cast<std::uint8_t>(kBigWheelCofactors[j + 1] - kBigWheelCofactors[j]);
    }
    for (std::size_t a = 0; a < 8; ++a) {
        for (std::size_t j = 0; j < kBigWheelCount; ++j) {
            const unsigned residue = kResidues[a] * kBigWheelCofactors[j] % 30;
            tables.keepMask[512 * a + j] = static_cast<std::uint8_t>(~(1U << kIndexOf[residue]));
            tables.extraBytes[512 * a + j] =
                static_cast<std::uint8_t>((residue + kResidues[a] * tables.gaps[j]) / 30);
        }
    }
    return tables;
}
inline constexpr auto kBigWheelCrossing = makeBigWheelTables();
// The widest step between cofactors coprime to 2310.
inline constexpr std::size_t kBigWheelMaxGap = 14;
static_assert(*std::max_element(kBigWheelCrossing.gaps.begin(), kBigWheelCrossing.gaps.end()) ==
              kBigWheelMaxGap);

} // namespace quorvex::detail::wheel
