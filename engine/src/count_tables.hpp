#pragma once

// The tables every term of the combinatorial count shares: phi over the primorial of the
// tiny primes, and the primes, pi and mu(m) * lpf(m) up to the leaves' bound y.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace quorvex::detail {

// The first kTinyPrimeCount primes are handled by a table of phi over their primorial.
inline constexpr std::uint32_t kTinyPrimeCount = 6;
inline constexpr std::array<std::uint32_t, kTinyPrimeCount> kTinyPrimes{2, 3, 5, 7, 11, 13};
inline constexpr std::uint32_t kPrimorial = 2 * 3 * 5 * 7 * 11 * 13;
inline constexpr std::uint32_t kPrimorialTotient = 1 * 2 * 4 * 6 * 10 * 12;
// y at least 13^2 so that the special leaves start above the tiny primes.
inline constexpr std::uint32_t kMinLeafBound = 17 * 17;

// kTinyPhi[r]: how many of 0 .. r have no factor among the tiny primes.
struct TinyPhiTable {
    std::array<std::uint16_t, kPrimorial> counts{};
    constexpr TinyPhiTable() {
        std::uint16_t running = 0;
        for (std::uint32_t r = 0; r < kPrimorial; ++r) {
            bool coprime = true;
            for (const std::uint32_t p : kTinyPrimes) {
                coprime = coprime && r % p != 0;
            }
            running = static_cast<std::uint16_t>(running + (coprime ? 1 : 0));
            counts[r] = running;
        }
    }
};
inline constexpr TinyPhiTable kTinyPhi;

// phi(v, 6): the numbers 1 .. v with no factor among the tiny primes.
inline std::uint64_t tinyPhi(std::uint64_t v) {
    return v / kPrimorial * kPrimorialTotient + kTinyPhi.counts[v % kPrimorial];
}

// floor(cbrt(x)), exact for every 64-bit x.
std::uint64_t integerCubeRoot(std::uint64_t x);

// floor(n / d): a 32-bit division when n fits, several times faster than a 64-bit one.
inline std::uint64_t quotient(std::uint64_t n, std::uint64_t d) {
    if (n <= std::numeric_limits<std::uint32_t>::max()) {
        return static_cast<std::uint32_t>(n) / static_cast<std::uint32_t>(d);
    }
    return n / d;
}

// Leaves x / (p q) below this (p < q primes) are easy: phi of them follows from pi.
inline std::uint64_t easyBound(std::uint64_t p, std::uint64_t y) {
    return std::min(y + 1, p * p);
}

// The pi table's span: 240 numbers, 64 of them coprime to 30.
inline constexpr std::uint32_t kPiSpan = 240;

// pi(n) below 240, where the primes 2, 3 and 5 have no bit in the pi table.
struct SmallPiTable {
    std::array<std::uint8_t, kPiSpan> counts{};
    constexpr SmallPiTable() {
        std::uint8_t running = 0;
        for (std::uint32_t n = 2; n < kPiSpan; ++n) {
            bool prime = true;
            for (std::uint32_t d = 2; d * d <= n; ++d) {
                prime = prime && n % d != 0;
            }
            running = static_cast<std::uint8_t>(running + (prime ? 1 : 0));
            counts[n] = running;
        }
    }
    constexpr std::uint8_t operator[](std::uint64_t n) const { return counts[n]; }
};
inline constexpr SmallPiTable kSmallPi;

// masks[r]: the bits of the residues coprime to 30 up to r within a span.
struct WheelMasks {
    std::array<std::uint64_t, kPiSpan> masks{};
    constexpr WheelMasks() {
        std::uint64_t mask = 0;
        unsigned bit = 0;
        for (std::uint32_t r = 0; r < kPiSpan; ++r) {
            if (r % 2 != 0 && r % 3 != 0 && r % 5 != 0) {
                mask |= std::uint64_t{1} << bit++;
            }
            masks[r] = mask;
        }
    }
};
inline constexpr WheelMasks kWheelMasks;

// pi(n) for n up to a limit in a sixteenth of a byte per number, so that the leaves' many
// lookups stay in the cache: for each 240 numbers a word with a bit per number coprime to
// 30 that is prime, and the count of the primes below them.
class PiTable {
public:
    PiTable() = default;
    // From the primes of [2, limit]; other entries (the placeholder 0) are skipped.
    PiTable(const std::vector<std::uint32_t>& primes, std::uint64_t limit);

    std::uint64_t operator[](std::uint64_t n) const noexcept {
        if (n < kPiSpan) {
            return kSmallPi[n];
        }
        const Entry& entry = entries_[n / kPiSpan];
        return entry.count + static_cast<std::uint64_t>(
                                 std::popcount(entry.bits & kWheelMasks.masks[n % kPiSpan]));
    }

private:
    struct Entry {
        std::uint64_t bits = 0;
        std::uint64_t count = 0; // the primes below the span, 2, 3 and 5 among them
    };
    std::vector<Entry> entries_;
};

// Division by a fixed divisor d >= 2 (not a power of two) of any 64-bit numerator as a
// multiplication: floor(n / d) = (t + (n - t) / 2) >> shift with t the high word of
// n * magic, where magic = floor(2^(65 + shift) / d) - 2^64 + 1 and shift = floor(log2 d).
// A 64-bit division costs several times as much, and the leaves divide by the same primes
// again and again.
class Divider {
public:
    __extension__ typedef unsigned __int128 Wide;

    Divider() = default;
    explicit Divider(std::uint64_t d);

    std::uint64_t divide(std::uint64_t n) const noexcept {
        const auto t = static_cast<std::uint64_t>((static_cast<Wide>(n) * magic_) >> 64);
        return (((n - t) >> 1) + t) >> shift_;
    }

private:
    std::uint64_t magic_ = 0;
    unsigned shift_ = 0;
};

// The primes up to y (primes[0] is a placeholder so that primes[b] is the b-th prime), pi(n)
// for every n <= y and, for every m <= y, mu(m) * lpf(m): 0 when m has a square factor,
// +max for m = 1.
struct LeafTables {
    std::vector<std::uint32_t> primes;
    std::vector<std::int32_t> signedLpf;
    PiTable pi;
    // dividers[b] divides by primes[b] for b >= 2.
    std::vector<Divider> dividers;

    explicit LeafTables(std::uint32_t y);
};

} // namespace quorvex::detail
