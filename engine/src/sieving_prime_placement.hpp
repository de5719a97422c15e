#pragma once

// Where a sieving prime starts in a range: the least cofactor whose multiple lies at or above
// the range's first number. Found without a 64-bit division (a floating-point quotient
// corrected in one step), one prime at a time or a batch at a time in vector registers.

#include "tuning.hpp"
#include "wheel.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvex::detail {

// The least c with c * prime >= n, for primes from 2^16 up. The quotient is below 2^48 and
// its three roundings stay within 3 * 2^-53 of it; scaled down by 2^-50, the estimate is the
// floor or one below it, never above, and one branch-free step corrects it.
[[gnu::always_inline]] inline std::uint64_t leastCofactor(std::uint64_t n, double nAsDouble,
                                                          std::uint64_t prime) noexcept {
    constexpr double kBelow = 1 - 0x1p-50;
    auto quotient = static_cast<std::uint64_t>(
        static_cast<std::int64_t>(nAsDouble / static_cast<double>(prime) * kBelow));
    std::uint64_t remainder = n - quotient * prime;
    const bool under = remainder >= prime;
    quotient += under ? 1 : 0;
    remainder -= under ? prime : 0;
    return quotient + (remainder != 0 ? 1 : 0);
}

// The least c with c * prime >= n for any prime: below 2^16 by division, which is exact
// there and rare.
inline std::uint64_t cofactorAtOrAbove(std::uint64_t n, double nAsDouble, std::uint32_t prime) {
    if (prime < tuning::kSmallPrimeBound) {
        return n / prime + (n % prime != 0 ? 1 : 0);
    }
    return leastCofactor(n, nAsDouble, prime);
}

// wheel::kDistanceUp in 4-bit fields: residues 0 to 15 in the first word, 16 to 29 in the
// second.
inline constexpr std::array<std::uint64_t, 2> kDistanceUpFields = [] {
    std::array<std::uint64_t, 2> fields{};
    for (std::size_t r = 0; r < 30; ++r) {
        fields[r / 16] |= std::uint64_t{wheel::kDistanceUp[r]} << (4 * (r % 16));
    }
    return fields;
}();

// The cofactor a sieving prime starts crossing off at, from the least whose multiple is in
// reach: the first from there on that is coprime to 30 and at least the prime (multiples
// with smaller cofactors or others were crossed off by smaller primes). For cofactors below
// 2^63 (those of the first crossing prime, 163, stay below 2^57.4): the remainder modulo 30
// comes from a floating-point quotient, which is the floor or one off either way, corrected
// in two branch-free steps, so that a batch of them runs in vector registers.
[[gnu::always_inline]] inline std::uint64_t wheelCofactor(std::uint64_t least,
                                                          std::uint64_t prime) noexcept {
    const std::uint64_t c = std::max(least, prime);
    const auto quotient =
        static_cast<std::int64_t>(static_cast<double>(c) * (1.0 / 30)); // floor, or one off
    auto remainder = static_cast<std::int64_t>(c) - 30 * quotient;
    remainder += remainder < 0 ? 30 : 0;
    remainder -= remainder >= 30 ? 30 : 0;
    // kDistanceUp[remainder], read from two words of 4-bit fields by shifts alone.
    const std::uint64_t fields = remainder < 16 ? kDistanceUpFields[0] : kDistanceUpFields[1];
    return c + ((fields >> (4 * (static_cast<std::uint64_t>(remainder) & 15))) & 15);
}

// wheel::kIndexOf in 4-bit fields, as kDistanceUpFields.
inline constexpr std::array<std::uint64_t, 2> kIndexFields = [] {
    std::array<std::uint64_t, 2> fields{};
    for (std::size_t r = 0; r < 30; ++r) {
        fields[r / 16] |= std::uint64_t{wheel::kIndexOf[r]} << (4 * (r % 16));
    }
    return fields;
}();

[[gnu::always_inline]] inline std::uint64_t wheelIndexOf(std::uint64_t residue) noexcept {
    const std::uint64_t fields = residue < 16 ? kIndexFields[0] : kIndexFields[1];
    return (fields >> (4 * (residue & 15))) & 15;
}

// Where a sieving prime starts crossing off in a sieve whose byte 0 holds the 30 numbers
// after `base` (a multiple of 30): the byte of its first multiple and the lane, 8 times the
// wheel index of the prime's residue plus that of the cofactor's.
struct Placement {
    std::uint64_t byte;
    unsigned lane;
};

// For a prime and the cofactor of a multiple at or after base (the product's distance from
// base is exact modulo 2^64 even where the product itself passes 2^64).
inline Placement placeMultiple(std::uint64_t prime, std::uint64_t cofactor,
                               std::uint64_t base) noexcept {
    return {(prime * cofactor - base) / 30,
            8U * wheel::kIndexOf[prime % 30] + wheel::kIndexOf[cofactor % 30]};
}

// The same on the wheel of 2310 for a prime with a least cofactor `least` (at or above the
// range's first number), its lane the state of wheel::kBigWheelCrossing.
inline Placement placeOnBigWheel(std::uint64_t prime, std::uint64_t least,
                                 std::uint64_t base) noexcept {
    const std::uint64_t c = std::max(least, prime);
    const std::uint32_t place = wheel::kBigWheelPlaces[c % wheel::kBigWheelSize];
    const std::uint64_t cofactor = c + (place & 15);
    return {(prime * cofactor - base) / 30,
            512U * wheel::kIndexOf[prime % 30] + ((place >> 4) & 511)};
}

// The placements of a batch of primes (from 2^16 up) at their first multiples at or above
// n (wheelCofactor of leastCofactor), in a sieve whose byte 0 holds the 30 numbers after
// base30 * 30, base30 * 30 <= n. All in vector registers: the cofactor's quotient and
// remainder by 30 come with it, and the byte is 30 q k + q rc + k rp + rp rc / 30 - base30
// for prime 30 q + rp and cofactor 30 k + rc, exact without a division and without the
// product, which may pass 2^64.
void placeBatch(const std::uint32_t* primes, std::size_t count, std::uint64_t n, double nAsDouble,
                std::uint64_t base30, std::uint64_t* bytes, std::uint64_t* lanes);

// The same on the wheel of 2310, the lanes being states.
void placeBatchOnBigWheel(const std::uint32_t* primes, std::size_t count, std::uint64_t n,
                          double nAsDouble, std::uint64_t base30, std::uint64_t* bytes,
                          std::uint64_t* states);

// Calls use(prime, placement) for each of the primes (from 2^16 up) whose first multiple to
// cross off at or above `first` lies within the sieve of totalBytes bytes after base30 * 30,
// in order; placed on the wheel of 2310 with kBigWheel.
template <bool kBigWheel = false, typename Use>
void forEachPlacedPrime(std::span<const std::uint32_t> primes, std::uint64_t first,
                        std::uint64_t base30, std::uint64_t totalBytes, Use use) {
    constexpr std::size_t kChunk = 1024;
    std::array<std::uint64_t, kChunk> bytes;
    std::array<std::uint64_t, kChunk> lanes;
    std::array<std::uint16_t, kChunk> kept;
    const auto firstAsDouble = static_cast<double>(first);
    while (!primes.empty()) {
        const std::size_t count = std::min(kChunk, primes.size());
        (kBigWheel ? placeBatchOnBigWheel : placeBatch)(primes.data(), count, first, firstAsDouble,
                                                        base30, bytes.data(), lanes.data());
        // Without a branch: whether a large prime has a multiple in a narrow range is a coin
        // toss that a branch would mispredict.
        std::size_t keptCount = 0;
        for (std::size_t i = 0; i < count; ++i) {
            kept[keptCount] = static_cast<std::uint16_t>(i);
            keptCount += bytes[i] < totalBytes ? 1 : 0;
        }
        for (std::size_t k = 0; k < keptCount; ++k) {
            use(primes[kept[k]], Placement{bytes[kept[k]], static_cast<unsigned>(lanes[kept[k]])});
        }
        primes = primes.subspan(count);
    }
}

} // namespace quorvex::detail
