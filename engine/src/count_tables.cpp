#include "count_tables.hpp"

#include "probable_prime.hpp"
#include "segmented_sieve.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace quorvex::detail {
namespace {

// The primes are sieved in chunks of this many numbers: small enough that the sieve's
// segment and the chunk's primes stay in the cache.
constexpr std::uint64_t kPrimeChunk = std::uint64_t{1} << 21;

} // namespace

std::uint64_t integerCubeRoot(std::uint64_t x) {
    // The cube root of 2^64 - 1; one more cubed passes 2^64.
    constexpr std::uint64_t kLargestRoot = 2'642'245;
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

// floor(sqrt(floor(sqrt(x)))) is floor(x^(1/4)).
std::uint64_t integerFourthRoot(std::uint64_t x) {
    return integerSquareRoot(integerSquareRoot(x));
}

CountBounds::CountBounds(std::uint64_t x_, std::uint64_t y_, std::uint64_t z_)
    : x(x_), cubeRoot(integerCubeRoot(x_)), squareRoot(integerSquareRoot(x_)) {
    y = std::clamp(y_, std::max(cubeRoot + 1, kMinLeafBound), squareRoot - 1);
    z = std::clamp(z_, y, squareRoot - 1);
    // x / y^2 rounded up; y < 2^32, so its square fits.
    const std::uint64_t square = y * y;
    const std::uint64_t aboveSquare = x / square + (x % square != 0 ? 1 : 0);
    xStar = std::max<std::uint64_t>(
        std::min({std::max(integerFourthRoot(x), aboveSquare), y, integerSquareRoot(x / y)}), 1);
    primeLimit = std::max(y, integerSquareRoot(x / xStar));
    // Up to the end of a span of 240, so that windows of pi above the table start a span.
    piLimit = std::min((std::max(z, primeLimit) / 240 + 1) * 240 - 1, squareRoot);
}

void visitPrimes(std::uint64_t lower, std::uint64_t upper,
                 const std::function<void(std::span<const std::uint32_t>)>& visit) {
    std::vector<std::uint32_t> tiny;
    for (const std::uint32_t p : {2U, 3U, 5U}) {
        if (p >= lower && p <= upper) {
            tiny.push_back(p);
        }
    }
    if (!tiny.empty()) {
        visit(tiny);
    }
    // Not zero-filled: only the pages that primes are written to get touched.
    std::unique_ptr<std::uint32_t[]> batch;
    std::size_t batchSize = 0;
    for (std::uint64_t low = std::max<std::uint64_t>(lower, 7); low <= upper;) {
        const std::uint64_t high = upper - low < kPrimeChunk ? upper : low + kPrimeChunk - 1;
        SegmentedSieve sieve(low, high);
        if (sieve.maxPrimesPerSegment() > batchSize) {
            batchSize = sieve.maxPrimesPerSegment();
            batch = std::make_unique_for_overwrite<std::uint32_t[]>(batchSize);
        }
        while (sieve.sieveNext()) {
            visit({batch.get(), sieve.collectSievingPrimes(batch.get())});
        }
        if (high == upper) {
            return;
        }
        low = high + 1;
    }
}

PiTable::PiTable(std::uint64_t first, std::uint64_t last)
    : first_(first), entries_((last - first) / kPiSpan + 1) {
    // The bit of each residue coprime to 30 within its span.
    std::array<std::uint8_t, kPiSpan> bitOf{};
    unsigned bit = 0;
    for (std::uint32_t r = 0; r < kPiSpan; ++r) {
        bitOf[r] = static_cast<std::uint8_t>(bit);
        bit += r % 2 != 0 && r % 3 != 0 && r % 5 != 0 ? 1 : 0;
    }
    visitPrimes(
        std::max<std::uint64_t>(first, 7), last, [&](std::span<const std::uint32_t> primes) {
            for (const std::uint32_t p : primes) {
                const std::uint64_t offset = p - first;
                entries_[offset / kPiSpan].bits |= std::uint64_t{1} << bitOf[offset % kPiSpan];
            }
        });
    std::uint64_t below = first == 0 ? 3 : 0; // 2, 3 and 5 have no bits
    for (Entry& entry : entries_) {
        entry.count = below;
        below += static_cast<std::uint64_t>(std::popcount(entry.bits));
    }
    total_ = (*this)[last];
}

Divider::Divider(std::uint64_t d) : shift_(static_cast<unsigned>(std::bit_width(d) - 1)) {
    // 2^(64 + shift) = quotient * d + remainder, then the quotient of twice that, less 2^64.
    const Wide power = static_cast<Wide>(1) << (64 + shift_);
    const auto quotient = static_cast<std::uint64_t>(power / d);
    const auto remainder = static_cast<std::uint64_t>(power % d);
    const std::uint64_t twice = remainder + remainder;
    magic_ = quotient + quotient + (twice >= d || twice < remainder ? 1 : 0) + 1;
}

FactorTable::FactorTable(std::uint64_t y, std::uint64_t z) : entries_(indexAbove(z), 0xFFFF) {
    const auto at = [&](std::uint64_t m) -> std::uint16_t& { return entries_[indexAbove(m) - 1]; };
    // Ascending primes: the first to reach a composite is its least prime factor, which is at
    // most sqrt(z) and so fits; each further one flips the parity, that is mu.
    visitPrimes(13, z / 13, [&](std::span<const std::uint32_t> primes) {
        for (const std::uint64_t p : primes) {
            for (std::uint64_t j = 1, m = p * number(1); m <= z; m = p * number(++j)) {
                std::uint16_t& entry = at(m);
                if (entry == 0xFFFF) {
                    entry = static_cast<std::uint16_t>(p);
                } else if (entry != 0) {
                    entry ^= 1;
                }
            }
            if (p > y) {
                for (std::uint64_t j = 0, m = p; m <= z; m = p * number(++j)) {
                    at(m) = 0;
                }
            }
            if (p * p <= z) {
                for (std::uint64_t j = 0, m = p * p; m <= z; m = p * p * number(++j)) {
                    at(m) = 0;
                }
            }
        }
    });
    // The larger primes above y have no multiple but themselves up to z.
    visitPrimes(std::max(y, z / 13) + 1, z, [&](std::span<const std::uint32_t> primes) {
        for (const std::uint32_t p : primes) {
            at(p) = 0;
        }
    });
    entries_[0] = 0; // 1 is in no leaf
}

LeafTables::LeafTables(const CountBounds& bounds)
    : primes{0}, pi(0, bounds.piLimit), factors(bounds.y, bounds.z) {
    visitPrimes(2, bounds.primeLimit, [&](std::span<const std::uint32_t> chunk) {
        primes.insert(primes.end(), chunk.begin(), chunk.end());
    });
    magics.resize(primes.size());
    for (std::size_t b = 2; b < primes.size(); ++b) {
        magics[b] = Divider(primes[b]).magic();
    }
}

} // namespace quorvex::detail
