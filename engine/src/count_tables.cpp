/*
 * Builds the number tables that the count looks up, along with an exact integer cube root that
 * stands apart from them. One sieve pass over 2 .. y collects the primes and leaves the sign and
 * the smallest prime factor of each m. The pi table and the dividers are derived from that prime
 * list, so they come after the pass.
 */
#include "count_tables.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quorvex::detail {

std::uint64_t integerCubeRoot(std::uint64_t x) {
    // The cube root of 2^64 - 1; one more cubed passes 2^64.
    constexpr std::uint64_t kLargestRoot = 2'642'245;
    // The double is only an estimate, since a large x is rounded on conversion; the loops below
    // step it to the exact root. The cap keeps the cubes within 64 bits.
    auto root =
        std::min(static_cast<std::uint64_t>(std::cbrt(static_cast<double>(x))), kLargestRoot);
    while (root > 0 && root * root * root > x) {
        --root;
    }
    while (root < kLargestRoot && (root + 1) * (root + 1) * (root + 1) <= x) {
        ++root;
    }
    return root;
}

PiTable::PiTable(const std::vector<std::uint32_t>& primes, std::uint64_t limit)
    : entries_(limit / kPiSpan + 1) {
    // The bit of each residue coprime to 30 within its span.
    std::array<std::uint8_t, kPiSpan> bitOf{};
    unsigned bit = 0;
    for (std::uint32_t r = 0; r < kPiSpan; ++r) {
        bitOf[r] = static_cast<std::uint8_t>(bit);
        bit += r % 2 != 0 && r % 3 != 0 && r % 5 != 0 ? 1 : 0;
    }
    for (const std::uint32_t p : primes) {
        if (p > 5) {
            // For p = 251 this is entry 1, residue 11, bit 2, as 1 and 7 come before 11.
            entries_[p / kPiSpan].bits |= std::uint64_t{1} << bitOf[p % kPiSpan];
        }
    }
    std::uint64_t below = 3; // 2, 3 and 5
    for (Entry& entry : entries_) {
        entry.count = below;
        below += static_cast<std::uint64_t>(std::popcount(entry.bits));
    }
}

Divider::Divider(std::uint64_t d) : shift_(static_cast<unsigned>(std::bit_width(d) - 1)) {
    // 2^(64 + shift) = quotient * d + remainder, then the quotient of twice that, less 2^64.
    const Wide power = static_cast<Wide>(1) << (64 + shift_);
    const auto quotient = static_cast<std::uint64_t>(power / d);
    const auto remainder = static_cast<std::uint64_t>(power % d);
    const std::uint64_t twice = remainder + remainder;
    // The last test catches a doubling that wrapped. For d = 3, 2^65 leaves 2, and twice that
    // holds one more 3.
    magic_ = quotient + quotient + (twice >= d || twice < remainder ? 1 : 0) + 1;
}

LeafTables::LeafTables(std::uint32_t y) : primes{0}, signedLpf(y + 1, 1) {
    std::vector<std::uint32_t> lpf(y + 1, 0);
    for (std::uint32_t p = 2; p <= y; ++p) {
        if (lpf[p] != 0) {
            continue;
        }
        primes.push_back(p);
        for (std::uint32_t m = p; m <= y; m += p) {
            if (lpf[m] == 0) {
                lpf[m] = p;
            }
            // One flip per distinct prime: 30 flips three times to -1 and ends as -2, while 12 is
            // zeroed by the square 4.
            signedLpf[m] = -signedLpf[m];
        }
        const std::uint64_t square = std::uint64_t{p} * p;
        for (std::uint64_t m = square; m <= y; m += square) {
            signedLpf[m] = 0;
        }
    }
    signedLpf[1] = std::numeric_limits<std::int32_t>::max();
    for (std::uint32_t m = 2; m <= y; ++m) {
        signedLpf[m] *= static_cast<std::int32_t>(lpf[m]);
    }
    pi = PiTable(primes, y);
    dividers.resize(primes.size());
    // Starts at 3: for the power of two 2 the quotient would be 2^64, which does not fit.
    for (std::size_t b = 2; b < primes.size(); ++b) {
        dividers[b] = Divider(primes[b]);
    }
}

} // namespace quorvex::detail
