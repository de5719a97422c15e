#include "segmented_sieve.hpp"

#include "montgomery.hpp"
#include "probable_prime.hpp"
#include "small_primes.hpp"
#include "tuning.hpp"
#include "wheel.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace quorvex::detail {
namespace {

using wheel::kResidues;
using wheel::kSteps;

// Multiples of 7, 11 and 13 repeat every 7 * 11 * 13 bytes; segments start as a copy.
constexpr std::size_t kPatternBytes = 7 * 11 * 13;

constexpr std::array<std::uint8_t, kPatternBytes> makePattern() {
    std::array<std::uint8_t, kPatternBytes> pattern{};
    for (std::size_t i = 0; i < kPatternBytes; ++i) {
        std::uint8_t bits = 0;
        for (std::size_t j = 0; j < 8; ++j) {
            const std::size_t n = 30 * i + kResidues[j];
            if (n % 7 != 0 && n % 11 != 0 && n % 13 != 0) {
                bits = static_cast<std::uint8_t>(bits | (1U << j));
            }
        }
        pattern[i] = bits;
    }
    return pattern;
}
constexpr auto kPattern = makePattern();
// 7, 11 and 13 themselves: bits 1 to 3 of the very first byte.
constexpr std::uint8_t kPatternPrimeBits = 0b1110;
constexpr std::uint32_t kFirstCrossingPrime = 17;

// For a prime with residue index a and a cofactor with wheel index j: the bit its multiple
// falls on, and the bytes to add beyond quotient * step to reach the next multiple.
struct CrossingTables {
    std::array<std::array<std::uint8_t, 8>, 8> clearMask{};
    std::array<std::array<std::uint8_t, 8>, 8> extraBytes{};
};

constexpr CrossingTables makeCrossingTables() {
    CrossingTables tables;
    for (std::size_t a = 0; a < 8; ++a) {
        for (std::size_t j = 0; j < 8; ++j) {
            const unsigned residue = kResidues[a] * kResidues[j] % 30;
            tables.clearMask[a][j] = static_cast<std::uint8_t>(~(1U << wheel::kIndexOf[residue]));
            tables.extraBytes[a][j] =
                static_cast<std::uint8_t>((residue + kResidues[a] * kSteps[j]) / 30);
        }
    }
    return tables;
}
constexpr auto kCrossing = makeCrossingTables();

// Bit b of a 64-bit word of the sieve stands for the word's first number plus this.
constexpr std::array<std::uint8_t, 64> makeBitValues() {
    std::array<std::uint8_t, 64> values{};
    for (std::size_t b = 0; b < 64; ++b) {
        values[b] = static_cast<std::uint8_t>(30 * (b / 8) + kResidues[b % 8]);
    }
    return values;
}
constexpr auto kBitValues = makeBitValues();

std::uint64_t chooseSieveLimit(std::uint64_t lower, std::uint64_t upper) {
    const std::uint64_t root = integerSquareRoot(upper);
    const std::uint64_t width = upper - lower;
    if (root <= tuning::kAlwaysFullSieveLimit ||
        (root <= tuning::kMaxSieveLimit && width >= root / tuning::kFullSieveRatio)) {
        return root;
    }
    const std::uint64_t cap = std::min(root, tuning::kMaxSieveLimit);
    return std::clamp(width / tuning::kPartialSieveDivisor, tuning::kMinSieveLimit, cap);
}

// The odd primes up to limit (> 2^16), by a plain sieve of odd numbers.
std::vector<std::uint32_t> oddPrimesUpTo(std::uint64_t limit) {
    std::vector<std::uint8_t> composite(limit / 2 + 1, 0);
    for (std::uint64_t i = 3; i * i <= limit; i += 2) {
        if (composite[i / 2] == 0) {
            for (std::uint64_t m = i * i; m <= limit; m += 2 * i) {
                composite[m / 2] = 1;
            }
        }
    }
    std::vector<std::uint32_t> primes;
    for (std::uint64_t i = 3; i <= limit; i += 2) {
        if (composite[i / 2] == 0) {
            primes.push_back(static_cast<std::uint32_t>(i));
        }
    }
    return primes;
}

} // namespace

SegmentedSieve::SegmentedSieve(std::uint64_t lower, std::uint64_t upper)
    : lower_(lower), upper_(upper), base_(lower - lower % 30),
      totalBytes_((upper - base_) / 30 + 1), sieveLimit_(chooseSieveLimit(lower, upper)),
      testSurvivors_(sieveLimit_ < integerSquareRoot(upper)),
      segmentBytes_(sieveLimit_ <= tuning::kLargeSegmentSieveLimit ? tuning::kSegmentBytesSmall
                                                                   : tuning::kSegmentBytesLarge) {
    segmentBytes_ = std::min<std::uint64_t>(segmentBytes_, (totalBytes_ + 7) / 8 * 8);
    segment_.assign(segmentBytes_ + 8, 0);
    addSievingPrimes();
}

void SegmentedSieve::addSievingPrimes() {
    if (sieveLimit_ < tuning::kSmallPrimeBound) {
        for (const SmallPrime& p : kSmallPrimes) {
            if (p.prime > sieveLimit_) {
                break;
            }
            if (p.prime >= kFirstCrossingPrime) {
                addSievingPrime(p.prime);
            }
        }
        return;
    }
    const std::vector<std::uint32_t> primes = oddPrimesUpTo(sieveLimit_);
    sievingPrimes_.reserve(primes.size());
    for (const std::uint32_t prime : primes) {
        if (prime >= kFirstCrossingPrime) {
            addSievingPrime(prime);
        }
    }
}

void SegmentedSieve::addSievingPrime(std::uint32_t prime) {
    const std::uint64_t square = std::uint64_t{prime} * prime;
    if (square > upper_) {
        return;
    }
    // The first multiple at or above the range whose cofactor is coprime to 30; smaller
    // cofactors were crossed off by smaller primes.
    const std::uint64_t start = std::max(square, base_);
    std::uint64_t cofactor = start / prime + (start % prime != 0 ? 1 : 0);
    cofactor += wheel::kDistanceUp[cofactor % 30];
    const DoubleWord multiple = DoubleWord{prime} * cofactor;
    if (multiple > upper_) {
        return;
    }
    sievingPrimes_.push_back({static_cast<std::uint64_t>((multiple - base_) / 30), prime / 30,
                              wheel::kIndexOf[prime % 30], wheel::kIndexOf[cofactor % 30]});
}

bool SegmentedSieve::sieveNext() {
    if (nextSegmentStart_ >= totalBytes_) {
        return false;
    }
    segmentStart_ = nextSegmentStart_;
    segmentLength_ = static_cast<std::size_t>(
        std::min<std::uint64_t>(segmentBytes_, totalBytes_ - segmentStart_));
    nextSegmentStart_ += segmentLength_;
    fillFromPattern(segmentLength_);
    crossOff(segmentLength_);
    maskEnds(segmentLength_);
    return true;
}

void SegmentedSieve::fillFromPattern(std::size_t length) {
    std::size_t phase = static_cast<std::size_t>((base_ / 30 + segmentStart_) % kPatternBytes);
    std::size_t filled = 0;
    while (filled < length) {
        const std::size_t chunk = std::min(length - filled, kPatternBytes - phase);
        std::memcpy(segment_.data() + filled, kPattern.data() + phase, chunk);
        filled += chunk;
        phase = 0;
    }
    std::memset(segment_.data() + length, 0, segment_.size() - length);
    if (base_ == 0 && segmentStart_ == 0) {
        segment_[0] |= kPatternPrimeBits;
    }
}

void SegmentedSieve::crossOff(std::size_t length) {
    std::uint8_t* const bytes = segment_.data();
    const std::uint64_t end = segmentStart_ + length;
    for (SievingPrime& p : sievingPrimes_) {
        std::uint64_t offset = p.offset;
        unsigned j = p.wheelIndex;
        const auto& clearMask = kCrossing.clearMask[p.residueIndex];
        const auto& extraBytes = kCrossing.extraBytes[p.residueIndex];
        while (offset < end) {
            bytes[offset - segmentStart_] &= clearMask[j];
            offset += std::uint64_t{p.quotient} * kSteps[j] + extraBytes[j];
            j = (j + 1) & 7;
        }
        p.offset = offset;
        p.wheelIndex = static_cast<std::uint8_t>(j);
    }
}

void SegmentedSieve::maskEnds(std::size_t length) {
    if (segmentStart_ == 0) {
        for (std::size_t j = 0; j < 8; ++j) {
            if (base_ + kResidues[j] < lower_) {
                segment_[0] = static_cast<std::uint8_t>(segment_[0] & ~(1U << j));
            }
        }
    }
    if (segmentStart_ + length == totalBytes_) {
        const std::uint64_t lastFirst = base_ + 30 * (totalBytes_ - 1);
        for (std::size_t j = 0; j < 8; ++j) {
            if (kResidues[j] > upper_ - lastFirst) {
                segment_[length - 1] = static_cast<std::uint8_t>(segment_[length - 1] & ~(1U << j));
            }
        }
    }
}

bool SegmentedSieve::needsTest(std::uint64_t n) const noexcept {
    return testSurvivors_ && n / sieveLimit_ >= sieveLimit_;
}

std::size_t SegmentedSieve::collect(std::uint64_t* out) const {
    std::size_t count = 0;
    const std::size_t words = (segmentLength_ + 7) / 8;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits;
        std::memcpy(&bits, segment_.data() + 8 * w, 8);
        const std::uint64_t first = base_ + 30 * (segmentStart_ + 8 * w);
        while (bits != 0) {
            const std::uint64_t n = first + kBitValues[std::countr_zero(bits)];
            bits &= bits - 1;
            if (!needsTest(n) || passesBailliePsw(n)) {
                out[count++] = n;
            }
        }
    }
    return count;
}

std::uint64_t SegmentedSieve::count() const {
    const std::size_t words = (segmentLength_ + 7) / 8;
    std::uint64_t total = 0;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits;
        std::memcpy(&bits, segment_.data() + 8 * w, 8);
        if (!testSurvivors_) {
            total += static_cast<std::uint64_t>(std::popcount(bits));
            continue;
        }
        const std::uint64_t first = base_ + 30 * (segmentStart_ + 8 * w);
        while (bits != 0) {
            const std::uint64_t n = first + kBitValues[std::countr_zero(bits)];
            bits &= bits - 1;
            total += (!needsTest(n) || passesBailliePsw(n)) ? 1 : 0;
        }
    }
    return total;
}

} // namespace quorvex::detail
