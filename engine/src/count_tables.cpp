#include "count_tables.hpp"

#include "probable_prime.hpp"
#include "small_primes.hpp"
#include "wheel.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace quorvex::detail {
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

std::span<const std::uint8_t> PrimeChunks::sieve(std::uint64_t low, std::size_t bytes) {
    using wheel::kCrossing;
    bytes_.assign(bytes, 0xFF);
    if (low == 0) {
        bytes_[0] &= 0xFE; // 1
    }
    const std::uint64_t end = low + 30 * bytes;
    for (std::size_t index = 3; index < kSmallPrimeCount; ++index) {
        const std::uint64_t p = kSmallPrimes[index].prime;
        if (p * p >= end) {
            break;
        }
        // The first multiple p k from p^2 and low on with k coprime to 30, then along the
        // wheel: k's residue index j tells the bit and the bytes to the next one.
        std::uint64_t k = std::max(p, (low + p - 1) / p);
        k += wheel::kDistanceUp[k % 30];
        std::size_t j = wheel::kIndexOf[k % 30];
        const std::size_t row = 8 * wheel::kIndexOf[p % 30];
        const std::uint64_t quotient = p / 30;
        for (std::uint64_t i = (p * k - low) / 30; i < bytes; j = (j + 1) % 8) {
            bytes_[i] &= kCrossing.keepMask[row + j];
            i += quotient * wheel::kSteps[j] + kCrossing.extraBytes[row + j];
        }
    }
    return bytes_;
}

void PrimeChunks::visit(std::uint64_t lower, std::uint64_t upper,
                        const std::function<void(std::span<const std::uint32_t>)>& visit) {
    std::array<std::uint32_t, 3> tiny{};
    std::size_t tinyCount = 0;
    for (const std::uint32_t p : {2U, 3U, 5U}) {
        if (p >= lower && p <= upper) {
            tiny[tinyCount++] = p;
        }
    }
    if (tinyCount != 0) {
        visit({tiny.data(), tinyCount});
    }
    for (std::uint64_t low = lower / 30 * 30; low <= upper; low += 30 * kChunkBytes) {
        const auto bytes =
            static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, (upper - low) / 30 + 1));
        const std::span<const std::uint8_t> sieved = sieve(low, bytes);
        primes_.clear();
        for (std::size_t i = 0; i < bytes; ++i) {
            for (unsigned bits = sieved[i]; bits != 0; bits &= bits - 1) {
                const std::uint64_t n = low + 30 * i + wheel::kResidues[std::countr_zero(bits)];
                if (n >= lower && n <= upper) {
                    primes_.push_back(static_cast<std::uint32_t>(n));
                }
            }
        }
        visit(primes_);
    }
}

PiTable::PiTable(std::uint64_t first, std::uint64_t last) {
    PrimeChunks chunks;
    assign(first, last, chunks);
}

void PiTable::assign(std::uint64_t first, std::uint64_t last, PrimeChunks& chunks) {
    first_ = first;
    entries_.resize((last - first) / kPiSpan + 1);
    // A span of 240 numbers is 8 bytes of the wheel of 30, in the same order.
    constexpr std::size_t kSpansPerChunk = PrimeChunks::kChunkBytes / 8;
    for (std::size_t w = 0; w < entries_.size(); w += kSpansPerChunk) {
        const std::size_t spans = std::min(kSpansPerChunk, entries_.size() - w);
        const std::span<const std::uint8_t> bytes = chunks.sieve(first + kPiSpan * w, 8 * spans);
        for (std::size_t i = 0; i < spans; ++i) {
            std::memcpy(&entries_[w + i].bits, bytes.data() + 8 * i, 8);
        }
    }
    // Nothing past last; and 2, 3 and 5 have no bits.
    const std::uint64_t past = (last - first) % kPiSpan;
    entries_.back().bits &= kWheelMasks.masks[past];
    std::uint64_t below = first == 0 ? 3 : 0;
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
    PrimeChunks chunks;
    const auto at = [&](std::uint64_t m) -> std::uint16_t& { return entries_[indexAbove(m) - 1]; };
    // Ascending primes: the first to reach a composite is its least prime factor, which is at
    // most sqrt(z) and so fits; each further one flips the parity, that is mu.
    chunks.visit(13, z / 13, [&](std::span<const std::uint32_t> primes) {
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
    chunks.visit(std::max(y, z / 13) + 1, z, [&](std::span<const std::uint32_t> primes) {
        for (const std::uint32_t p : primes) {
            at(p) = 0;
        }
    });
    entries_[0] = 0; // 1 is in no leaf
}

LeafTables::LeafTables(const CountBounds& bounds)
    : primes{0}, pi(0, bounds.piLimit), factors(bounds.y, bounds.z) {
    PrimeChunks().visit(2, bounds.primeLimit, [&](std::span<const std::uint32_t> chunk) {
        primes.insert(primes.end(), chunk.begin(), chunk.end());
    });
    magics.resize(primes.size());
    for (std::size_t b = 2; b < primes.size(); ++b) {
        magics[b] = Divider(primes[b]).magic();
    }
}

} // namespace quorvex::detail
