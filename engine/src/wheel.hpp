#pragma once

// The modulo-30 wheel: the eight residues coprime to 30, one bit each in a sieve byte that
// stands for 30 consecutive numbers, and the steps between them.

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

} // namespace quorvex::detail::wheel
