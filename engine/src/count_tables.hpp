#pragma once

// The tables every term of the combinatorial count shares: phi over the primorial of the
// tiny primes, and the primes, pi and mu(m) * lpf(m) up to the leaves' bound y.

#include <algorithm>
#include <array>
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

// The primes up to y (primes[0] is a placeholder so that primes[b] is the b-th prime), pi(n)
// for every n <= y and, for every m <= y, mu(m) * lpf(m): 0 when m has a square factor,
// +max for m = 1.
struct LeafTables {
    std::vector<std::uint32_t> primes;
    std::vector<std::uint32_t> pi;
    std::vector<std::int32_t> signedLpf;

    explicit LeafTables(std::uint32_t y);
};

} // namespace quorvex::detail
