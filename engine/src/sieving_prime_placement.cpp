#include "sieving_prime_placement.hpp"

#include "popcount_clones.hpp"

#include <algorithm>

namespace quorvex::detail {

QUORVEX_WIDE_VECTOR_CLONES void placeBatch(const std::uint32_t* primes, std::size_t count,
                                           std::uint64_t n, double nAsDouble, std::uint64_t base30,
                                           std::uint64_t* bytes, std::uint64_t* lanes) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t prime = primes[i];
        const std::uint64_t c = std::max(leastCofactor(n, nAsDouble, prime), prime);
        // c = 30 k + r, from a floating-point quotient that is the floor or one off.
        auto k = static_cast<std::int64_t>(static_cast<double>(c) * (1.0 / 30));
        auto r = static_cast<std::int64_t>(c) - 30 * k;
        k -= r < 0 ? 1 : 0;
        r += r < 0 ? 30 : 0;
        k += r >= 30 ? 1 : 0;
        r -= r >= 30 ? 30 : 0;
        // Up to the first cofactor coprime to 30, which stays below 30 (k + 1).
        const std::uint64_t fields = r < 16 ? kDistanceUpFields[0] : kDistanceUpFields[1];
        r += static_cast<std::int64_t>((fields >> (4 * (static_cast<std::uint64_t>(r) & 15))) & 15);
        const auto rc = static_cast<std::uint64_t>(r);
        const auto kc = static_cast<std::uint64_t>(k);
        const std::uint64_t q = primes[i] / 30U; // of 32 bits, which vectorizes
        const std::uint64_t rp = prime - 30 * q;
        // rp * rc < 900, where (x * 2185) >> 16 is exactly x / 30.
        bytes[i] = 30 * q * kc + q * rc + kc * rp + ((rp * rc * 2185) >> 16) - base30;
        lanes[i] = 8 * wheelIndexOf(rp) + wheelIndexOf(rc);
    }
}

// In three passes, so that the two around the table lookup vectorize (the compiler gathers
// no table here): the remainders of the cofactors by 2310 into `states`, their places, and
// the bytes and states from those.
QUORVEX_WIDE_VECTOR_CLONES void placeBatchOnBigWheel(const std::uint32_t* primes,
                                                     std::size_t count, std::uint64_t n,
                                                     double nAsDouble, std::uint64_t base30,
                                                     std::uint64_t* bytes, std::uint64_t* states) {
    constexpr auto kSize = static_cast<std::int64_t>(wheel::kBigWheelSize);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t prime = primes[i];
        const std::uint64_t c = std::max(leastCofactor(n, nAsDouble, prime), prime);
        // c = 2310 k + r, from a floating-point quotient that is the floor or one off.
        auto k = static_cast<std::int64_t>(static_cast<double>(c) * (1.0 / kSize));
        auto r = static_cast<std::int64_t>(c) - kSize * k;
        k -= r < 0 ? 1 : 0;
        r += r < 0 ? kSize : 0;
        k += r >= kSize ? 1 : 0;
        r -= r >= kSize ? kSize : 0;
        bytes[i] = static_cast<std::uint64_t>(k);
        states[i] = static_cast<std::uint64_t>(r);
    }
    for (std::size_t i = 0; i < count; ++i) {
        states[i] = wheel::kBigWheelPlaces[states[i]];
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The cofactor coprime to 2310 from c, 30 kc + rc.
        const std::uint64_t place = states[i];
        const std::uint64_t kc = 77 * bytes[i] + ((place >> 13) & 127);
        const std::uint64_t rc = (place >> 20) & 31;
        const std::uint64_t q = primes[i] / 30U; // of 32 bits, which vectorizes
        const std::uint64_t rp = primes[i] - 30 * q;
        // rp * rc < 900, where (x * 2185) >> 16 is exactly x / 30.
        bytes[i] = 30 * q * kc + q * rc + kc * rp + ((rp * rc * 2185) >> 16) - base30;
        states[i] = 512 * wheelIndexOf(rp) + ((place >> 4) & 511);
    }
}

} // namespace quorvex::detail
