#include "segmented_sieve.hpp"

#include "montgomery.hpp"
#include "popcount_clones.hpp"
#include "probable_prime.hpp"
#include "sieving_prime_source.hpp"
#include "small_primes.hpp"
#include "tuning.hpp"
#include "wheel.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

namespace quorvex::detail {
namespace {

using wheel::kResidues;
using wheel::kSteps;

// Segments start as the AND of repeating patterns that already have the multiples of the
// primes 7 to 157 crossed off; each group's pattern repeats after the product of its primes
// (in bytes). The sieving primes proper start at 163.
template <std::uint32_t... Primes>
struct PresievePattern {
    static constexpr std::size_t kLength = (std::size_t{1} * ... * Primes);
    std::array<std::uint8_t, kLength> bytes{};

    // Every bit set, then the odd multiples of each prime cleared: few enough steps for the
    // compiler to evaluate even the largest patterns.
    constexpr PresievePattern() {
        bytes.fill(0xFF);
        for (const std::size_t prime : {std::size_t{Primes}...}) {
            for (std::size_t n = prime; n < 30 * kLength; n += 2 * prime) {
                const std::uint8_t bit = wheel::kIndexOf[n % 30];
                if (bit < 8) {
                    bytes[n / 30] = static_cast<std::uint8_t>(bytes[n / 30] & ~(1U << bit));
                }
            }
        }
    }
};

constexpr PresievePattern<7, 11, 13> kPattern0;
constexpr PresievePattern<17, 19, 23> kPattern1;
constexpr PresievePattern<29, 31> kPattern2;
constexpr PresievePattern<37, 41> kPattern3;
constexpr PresievePattern<43, 47> kPattern4;
constexpr PresievePattern<53, 59> kPattern5;
constexpr PresievePattern<61, 67> kPattern6;
constexpr PresievePattern<71, 73> kPattern7;
constexpr PresievePattern<79, 83> kPattern8;
constexpr PresievePattern<89, 97> kPattern9;
constexpr PresievePattern<101, 103> kPattern10;
constexpr PresievePattern<107, 109> kPattern11;
constexpr PresievePattern<113, 127> kPattern12;
constexpr PresievePattern<131, 137> kPattern13;
constexpr PresievePattern<139, 149> kPattern14;
constexpr PresievePattern<151, 157> kPattern15;
constexpr auto kPatterns = std::tie(
    kPattern0, kPattern1, kPattern2, kPattern3, kPattern4, kPattern5, kPattern6, kPattern7,
    kPattern8, kPattern9, kPattern10, kPattern11, kPattern12, kPattern13, kPattern14, kPattern15);
constexpr std::array<std::uint32_t, 35> kPresievePrimes{
    7,  11, 13, 17, 19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,  67,  71, 73,
    79, 83, 89, 97, 101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 0};
static_assert(kPresievePrimes[kPresievePrimes.size() - 2] == tuning::kLargestPresievedPrime);
constexpr std::uint32_t kFirstCrossingPrime = 163;

// Copies (or ANDs) the pattern into the segment, from the pattern byte of the segment's
// first byte onwards, wrapping around.
template <bool kCopy, typename Pattern>
void applyPattern(std::uint8_t* segment, std::size_t length, std::uint64_t firstByte,
                  const Pattern& pattern) {
    std::size_t phase = static_cast<std::size_t>(firstByte % Pattern::kLength);
    for (std::size_t done = 0; done < length;) {
        const std::size_t chunk = std::min(length - done, Pattern::kLength - phase);
        const std::uint8_t* source = pattern.bytes.data() + phase;
        std::uint8_t* target = segment + done;
        if constexpr (kCopy) {
            std::memcpy(target, source, chunk);
        } else {
            for (std::size_t i = 0; i < chunk; ++i) {
                target[i] &= source[i];
            }
        }
        done += chunk;
        phase = 0;
    }
}

// Bit b of a 64-bit word of the sieve stands for the word's first number plus this.
constexpr std::array<std::uint8_t, 64> makeBitValues() {
    std::array<std::uint8_t, 64> values{};
    for (std::size_t b = 0; b < 64; ++b) {
        values[b] = static_cast<std::uint8_t>(30 * (b / 8) + kResidues[b % 8]);
    }
    return values;
}
constexpr auto kBitValues = makeBitValues();

// The bits of a sieve byte whose residue is at most r.
constexpr std::array<std::uint8_t, 30> makeUpToMasks() {
    std::array<std::uint8_t, 30> masks{};
    for (std::size_t r = 0; r < 30; ++r) {
        for (std::size_t j = 0; j < 8; ++j) {
            if (kResidues[j] <= r) {
                masks[r] = static_cast<std::uint8_t>(masks[r] | (1U << j));
            }
        }
    }
    return masks;
}
constexpr auto kUpToMasks = makeUpToMasks();

double primesUpTo(double x) {
    return x < 3 ? 1 : x / std::log(x);
}

// A pre-sieve of [lower, upper] up to `limit` and the test of its survivors: making the
// sieving primes above the table, placing those up to the width (the others mostly have no
// multiple in the range and are told apart in batches), and testing the survivors, of which
// Mertens' theorem leaves e^-gamma / ln(limit) of all numbers.
double testedCost(double width, double upper, double limit) {
    const double made = limit > tuning::kSmallPrimeBound ? limit * tuning::kMakeNanosPerNumber : 0;
    const double placed = primesUpTo(std::min(limit, width)) * tuning::kPlaceNanosPerPrime +
                          primesUpTo(limit) * tuning::kScreenNanosPerPrime;
    const double primes = width / std::log(upper);
    const double survivors = std::max(primes, width * 0.5615 / std::log(limit));
    return made + placed + primes * tuning::kPrimeTestNanos +
           (survivors - primes) * tuning::kCompositeTestNanos;
}

// The cheapest limit of a pre-sieve below the root, among the powers of two.
std::uint64_t partialSieveLimit(std::uint64_t lower, std::uint64_t upper) {
    const auto width = static_cast<double>(upper - lower) + 1;
    const auto top = static_cast<double>(upper);
    const std::uint64_t root = integerSquareRoot(upper);
    std::uint64_t best = tuning::kMinSieveLimit;
    for (std::uint64_t limit = best * 2; limit < root; limit *= 2) {
        if (testedCost(width, top, static_cast<double>(limit)) <
            testedCost(width, top, static_cast<double>(best))) {
            best = limit;
        }
    }
    return best;
}

// The ways to sieve [lower, upper] and what each costs, in nanoseconds measured on the
// reference machine: the sieving primes up to the root made and placed once (those with
// several multiples per segment walk every segment, the others wait in buckets, unless
// those would take too much memory), the same primes made afresh for each of a few large
// segments and crossed off at once, or fewer primes and a test of the survivors. The
// crossing off that the sieves share is left out.
struct SieveCosts {
    double kept;
    double streamed;
    double tested;
};

SieveCosts sieveCosts(std::uint64_t lower, std::uint64_t upper) {
    const std::uint64_t root = integerSquareRoot(upper);
    const auto rootNumbers = static_cast<double>(root);
    const auto width = static_cast<double>(upper - lower) + 1;
    const double makeAndPlace = rootNumbers * tuning::kMakeNanosPerNumber +
                                primesUpTo(rootNumbers) * tuning::kPlaceNanosPerPrime;
    const auto segmentBytes = static_cast<double>(std::size_t{1} << tuning::kSegmentShift);
    const double mediumLimit = std::min(rootNumbers, tuning::kBucketPrimeFactor * segmentBytes);
    // Multiples coprime to 30 of the sieving primes in (from, root], by Mertens' theorem.
    const auto hitsAbove = [&](double from) {
        return width * 8 / 30 * std::max(0.0, std::log(std::log(rootNumbers) / std::log(from)));
    };
    // A kept prime waits in a bucket while it has a multiple left: every prime up to the
    // width does, and a few above it.
    const double waiting =
        primesUpTo(std::min(rootNumbers, width)) + hitsAbove(std::max(width, mediumLimit));
    const double kept = waiting * tuning::kBucketEntryBytes > tuning::kMaxBucketBytes
                            ? HUGE_VAL
                            : makeAndPlace +
                                  std::ceil(width / (30 * segmentBytes)) * primesUpTo(mediumLimit) *
                                      tuning::kWalkNanosPerPrime +
                                  hitsAbove(mediumLimit) * tuning::kBucketNanosPerHit;
    const double streamed =
        std::ceil(width / (30.0 * static_cast<double>(tuning::kStreamedSegmentBytes))) *
            makeAndPlace +
        hitsAbove(tuning::kSmallPrimeBound) * tuning::kStreamedNanosPerHit;
    const double tested = testedCost(width, static_cast<double>(upper),
                                     static_cast<double>(partialSieveLimit(lower, upper)));
    return {kept, streamed, tested};
}

struct SieveChoice {
    std::uint64_t limit;
    bool streamed;
};

SieveChoice chooseSieve(std::uint64_t lower, std::uint64_t upper) {
    const std::uint64_t root = integerSquareRoot(upper);
    if (root <= tuning::kAlwaysFullSieveLimit) {
        return {root, false};
    }
    const SieveCosts costs = sieveCosts(lower, upper);
    if (costs.tested < std::min(costs.kept, costs.streamed)) {
        return {partialSieveLimit(lower, upper), false};
    }
    return {root, costs.streamed < costs.kept};
}

// The least cofactor c with c * prime >= n. Primes from 2^16 up take a floating-point
// quotient corrected in one step without a branch: far cheaper than a 64-bit division,
// which every sieving prime would otherwise pay once per placement.
std::uint64_t cofactorAtOrAbove(std::uint64_t n, double nAsDouble, std::uint32_t prime) {
    if (prime < tuning::kSmallPrimeBound) {
        return n / prime + (n % prime != 0 ? 1 : 0);
    }
    // The quotient is below 2^48 and its three roundings stay within 3 * 2^-53 of it;
    // scaled down by 2^-50, the estimate is the floor or one below it, never above.
    constexpr double kBelow = 1 - 0x1p-50;
    auto quotient =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(nAsDouble / prime * kBelow));
    std::uint64_t remainder = n - quotient * prime;
    const bool under = remainder >= prime;
    quotient += under ? 1 : 0;
    remainder -= under ? prime : 0;
    return quotient + (remainder != 0 ? 1 : 0);
}

// The least cofactor c with c * prime >= n for each prime (primes from 2^16 up), found as in
// cofactorAtOrAbove, for a whole batch at once so that it runs in vector registers. Most
// large sieving primes have no multiple in a narrow range; this tells them apart for a
// fraction of the cost of placing them, and places the others without a division each.
QUORVEX_WIDE_VECTOR_CLONES void cofactorsAtOrAbove(const std::uint32_t* primes, std::size_t count,
                                                   std::uint64_t n, double nAsDouble,
                                                   std::uint64_t* cofactors) {
    constexpr double kBelow = 1 - 0x1p-50;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t prime = primes[i];
        auto quotient = static_cast<std::uint64_t>(
            static_cast<std::int64_t>(nAsDouble / static_cast<double>(prime) * kBelow));
        std::uint64_t remainder = n - quotient * prime;
        const bool under = remainder >= prime;
        quotient += under ? 1 : 0;
        remainder -= under ? prime : 0;
        cofactors[i] = quotient + (remainder != 0 ? 1 : 0);
    }
}

// Calls use(prime, cofactor) for each of the primes (from 2^16 up) that has a multiple in
// [first, upper], in order, with the least cofactor whose multiple is at or above first.
template <typename Use>
void forEachPrimeWithAMultiple(std::span<const std::uint32_t> primes, std::uint64_t first,
                               std::uint64_t upper, Use use) {
    constexpr std::size_t kChunk = 1024;
    std::array<std::uint64_t, kChunk> cofactors;
    std::array<std::uint16_t, kChunk> kept;
    const auto firstAsDouble = static_cast<double>(first);
    const std::uint64_t span = upper - first;
    while (!primes.empty()) {
        const std::size_t count = std::min(kChunk, primes.size());
        cofactorsAtOrAbove(primes.data(), count, first, firstAsDouble, cofactors.data());
        // Without a branch: whether a large prime has a multiple in a narrow range is a coin
        // toss that a branch would mispredict.
        std::size_t keptCount = 0;
        for (std::size_t i = 0; i < count; ++i) {
            kept[keptCount] = static_cast<std::uint16_t>(i);
            // The multiple is below first + prime, so the distance is exact even where the
            // product wraps past 2^64 (it then exceeds the span, as the multiple does upper).
            keptCount += primes[i] * cofactors[i] - first <= span ? 1 : 0;
        }
        for (std::size_t k = 0; k < keptCount; ++k) {
            use(primes[kept[k]], cofactors[kept[k]]);
        }
        primes = primes.subspan(count);
    }
}

std::size_t segmentBytesFor(const SievePlan& plan) {
    return plan.streamed ? tuning::kStreamedSegmentBytes : std::size_t{1} << tuning::kSegmentShift;
}

} // namespace

// Crosses off the multiples of one sieving prime whose residue has wheel index A. Multiples
// come in cycles of 8 that span exactly `prime` bytes, at offsets and with bit masks fixed
// by A. The prime's place in its cycle picks the entry into the unrolled cycle, so a call
// has one jump in, runs whole cycles unrolled, and leaves at the first multiple past the
// end: no loop of single steps with its unpredictable exit at either end.
template <std::size_t A>
void crossOffPrime(std::uint8_t* bytes, std::size_t length, std::uint64_t segmentStart,
                   SegmentedSieve::SievingPrime& p) {
    constexpr auto mask = [] {
        std::array<std::uint8_t, 8> row{};
        std::copy_n(wheel::kCrossing.keepMask.begin() + 8 * A, 8, row.begin());
        return row;
    }();
    // Multiple j of a cycle lies q * kCycleSteps[j] + extra[j] bytes after multiple 0.
    constexpr std::array<std::uint8_t, 9> kCycleSteps{0, 6, 10, 12, 16, 18, 22, 28, 30};
    constexpr auto extra = [] {
        std::array<std::uint8_t, 9> row{};
        for (std::size_t j = 0; j < 8; ++j) {
            row[j + 1] = static_cast<std::uint8_t>(row[j] + wheel::kCrossing.extraBytes[8 * A + j]);
        }
        return row;
    }();
    const std::uint64_t q = p.quotient;
    const std::uint64_t o1 = q * kCycleSteps[1] + extra[1];
    const std::uint64_t o2 = q * kCycleSteps[2] + extra[2];
    const std::uint64_t o3 = q * kCycleSteps[3] + extra[3];
    const std::uint64_t o4 = q * kCycleSteps[4] + extra[4];
    const std::uint64_t o5 = q * kCycleSteps[5] + extra[5];
    const std::uint64_t o6 = q * kCycleSteps[6] + extra[6];
    const std::uint64_t o7 = q * kCycleSteps[7] + extra[7];
    const std::uint64_t period = q * 30 + kResidues[A];
    // The first multiple of the prime's current cycle, relative to the bytes; it may lie
    // before them (the sums with the offsets then wrap back to the right bytes).
    std::uint64_t cycle =
        p.offset - segmentStart - (q * kCycleSteps[p.wheelIndex] + extra[p.wheelIndex]);
    const auto leave = [&](unsigned j, std::uint64_t offset) {
        p.offset = segmentStart + cycle + offset;
        p.wheelIndex = static_cast<std::uint8_t>(j);
    };
    switch (p.wheelIndex) {
    case 0:
        for (;;) {
            if (cycle >= length) {
                return leave(0, 0);
            }
            bytes[cycle] &= mask[0];
            [[fallthrough]];
        case 1:
            if (cycle + o1 >= length) {
                return leave(1, o1);
            }
            bytes[cycle + o1] &= mask[1];
            [[fallthrough]];
        case 2:
            if (cycle + o2 >= length) {
                return leave(2, o2);
            }
            bytes[cycle + o2] &= mask[2];
            [[fallthrough]];
        case 3:
            if (cycle + o3 >= length) {
                return leave(3, o3);
            }
            bytes[cycle + o3] &= mask[3];
            [[fallthrough]];
        case 4:
            if (cycle + o4 >= length) {
                return leave(4, o4);
            }
            bytes[cycle + o4] &= mask[4];
            [[fallthrough]];
        case 5:
            if (cycle + o5 >= length) {
                return leave(5, o5);
            }
            bytes[cycle + o5] &= mask[5];
            [[fallthrough]];
        case 6:
            if (cycle + o6 >= length) {
                return leave(6, o6);
            }
            bytes[cycle + o6] &= mask[6];
            [[fallthrough]];
        default:
            if (cycle + o7 >= length) {
                return leave(7, o7);
            }
            bytes[cycle + o7] &= mask[7];
            for (cycle += period; cycle + o7 < length; cycle += period) {
                bytes[cycle] &= mask[0];
                bytes[cycle + o1] &= mask[1];
                bytes[cycle + o2] &= mask[2];
                bytes[cycle + o3] &= mask[3];
                bytes[cycle + o4] &= mask[4];
                bytes[cycle + o5] &= mask[5];
                bytes[cycle + o6] &= mask[6];
                bytes[cycle + o7] &= mask[7];
            }
        }
    }
}

SievePlan::SievePlan(std::uint64_t lower, std::uint64_t upper) {
    const SieveChoice choice = chooseSieve(lower, upper);
    sieveLimit = choice.limit;
    streamed = choice.streamed;
}

std::uint64_t SievePlan::pieceWidth(std::uint64_t minWidth, std::uint64_t maxWidth) const noexcept {
    return std::max<std::uint64_t>(minWidth, std::min<std::uint64_t>(cheapPieceWidth(), maxWidth));
}

std::uint64_t SievePlan::cheapPieceWidth() const noexcept {
    const auto sievingPrimes =
        static_cast<std::uint64_t>(primesUpTo(static_cast<double>(sieveLimit)));
    return sievingPrimes * tuning::kPieceNumbersPerSievingPrime;
}

std::uint64_t SievePlan::segmentNumbers() const noexcept {
    return 30 * segmentBytesFor(*this);
}

std::size_t SievePlan::maxPrimesPerSegment() const noexcept {
    return segmentBytesFor(*this) * 8;
}

SegmentedSieve::SegmentedSieve(std::uint64_t lower, std::uint64_t upper)
    : SegmentedSieve(lower, upper, SievePlan(lower, upper)) {}

SegmentedSieve::SegmentedSieve(std::uint64_t lower, std::uint64_t upper, const SievePlan& plan)
    : lower_(lower), upper_(upper), base_(lower - lower % 30),
      totalBytes_((upper - base_) / 30 + 1), sieveLimit_(plan.sieveLimit),
      testSurvivors_(sieveLimit_ < integerSquareRoot(upper)), streamed_(plan.streamed) {
    if (streamed_) {
        segmentBytes_ =
            std::min<std::uint64_t>(tuning::kStreamedSegmentBytes, (totalBytes_ + 7) / 8 * 8);
        mediumLimit_ = ~std::uint64_t{0};
    } else {
        // A short range takes a segment just large enough (at least a word).
        segmentShift_ = std::clamp<unsigned>(static_cast<unsigned>(std::bit_width(totalBytes_ - 1)),
                                             3, tuning::kSegmentShift);
        segmentBytes_ = std::size_t{1} << segmentShift_;
        mediumLimit_ = static_cast<std::uint64_t>(tuning::kBucketPrimeFactor *
                                                  static_cast<double>(segmentBytes_));
        sparseLimit_ = static_cast<std::uint64_t>(tuning::kSparsePrimeFactor *
                                                  static_cast<double>(segmentBytes_));
        if (sieveLimit_ > mediumLimit_) {
            buckets_.emplace(segmentShift_, totalBytes_, std::min(sieveLimit_, sparseLimit_), true);
        }
        if (sieveLimit_ > sparseLimit_) {
            sparseBuckets_.emplace(segmentShift_, totalBytes_, sieveLimit_, false);
        }
    }
    segment_.assign(segmentBytes_ + 8, 0);
    addTablePrimes();
    if (!streamed_ && sieveLimit_ >= tuning::kSmallPrimeBound &&
        std::uint64_t{tuning::kSmallPrimeBound} * tuning::kSmallPrimeBound <= upper_) {
        source_ = std::make_unique<SievingPrimeSource>(tuning::kSmallPrimeBound, sieveLimit_);
    }
}

SegmentedSieve::~SegmentedSieve() = default;

// The sieving primes from the table are few: all of them are placed at the start.
void SegmentedSieve::addTablePrimes() {
    const std::uint64_t first = segmentFirst();
    const auto firstAsDouble = static_cast<double>(first);
    for (const SmallPrime& p : kSmallPrimes) {
        if (p.prime > sieveLimit_ || std::uint64_t{p.prime} * p.prime > upper_) {
            break; // as are all after it
        }
        if (p.prime >= kFirstCrossingPrime) {
            fileSievingPrime(p.prime, cofactorAtOrAbove(first, firstAsDouble, p.prime));
        }
    }
}

void SegmentedSieve::fileSievingPrime(std::uint32_t prime, std::uint64_t cofactor) {
    const auto placed = placeSievingPrime(prime, cofactor);
    if (!placed) {
        return;
    }
    if (prime <= mediumLimit_) {
        sievingPrimes_[placed->residueIndex].push_back(*placed);
        // The primes come in ascending order, so each list starts with its chunked ones.
        if (prime <= tuning::kChunkedPrimeLimit) {
            ++chunkedCounts_[placed->residueIndex];
        }
    } else {
        BucketSieve& buckets = prime <= sparseLimit_ ? *buckets_ : *sparseBuckets_;
        buckets.add(placed->quotient, placed->residueIndex, placed->offset, placed->wheelIndex);
    }
}

// Places the made sieving primes up to `limit` that are not placed yet.
void SegmentedSieve::addMadePrimes(std::uint64_t limit) {
    const std::uint64_t first = segmentFirst();
    for (;;) {
        const auto end = std::upper_bound(pending_.begin(), pending_.end(), limit);
        const auto count = static_cast<std::size_t>(end - pending_.begin());
        forEachPrimeWithAMultiple(pending_.first(count), first, upper_,
                                  [&](std::uint32_t prime, std::uint64_t cofactor) {
                                      fileSievingPrime(prime, cofactor);
                                  });
        pending_ = pending_.subspan(count);
        if (!pending_.empty() || stop_.stop_requested()) {
            return;
        }
        pending_ = source_->next();
        if (pending_.empty()) {
            source_.reset();
            return;
        }
    }
}

std::optional<SegmentedSieve::SievingPrime>
SegmentedSieve::placeSievingPrime(std::uint32_t prime, std::uint64_t leastCofactor) const {
    if (std::uint64_t{prime} * prime > upper_) {
        return std::nullopt;
    }
    // The first multiple from there on whose cofactor is coprime to 30 and at least the
    // prime; smaller cofactors were crossed off by smaller primes.
    std::uint64_t cofactor = std::max<std::uint64_t>(leastCofactor, prime);
    cofactor += wheel::kDistanceUp[cofactor % 30];
    const DoubleWord multiple = DoubleWord{prime} * cofactor;
    if (multiple > upper_) {
        return std::nullopt;
    }
    return SievingPrime{(static_cast<std::uint64_t>(multiple) - base_) / 30, prime / 30,
                        wheel::kIndexOf[prime % 30], wheel::kIndexOf[cofactor % 30]};
}

bool SegmentedSieve::sieveNext() {
    if (nextSegmentStart_ >= totalBytes_ || stop_.stop_requested()) {
        return false;
    }
    segmentStart_ = nextSegmentStart_;
    segmentLength_ = static_cast<std::size_t>(
        std::min<std::uint64_t>(segmentBytes_, totalBytes_ - segmentStart_));
    nextSegmentStart_ += segmentLength_;
    countedBytes_ = 0;
    countedPrimes_ = 0;
    if (source_) {
        addMadePrimes(std::min(sieveLimit_, integerSquareRoot(segmentLast())));
    }
    fillFromPattern(segmentLength_);
    crossOffWalking(segmentLength_);
    for (auto* const buckets : {&buckets_, &sparseBuckets_}) {
        if (*buckets) {
            (*buckets)->crossOff(segmentStart_ >> segmentShift_, segment_.data(), segmentLength_);
        }
    }
    if (streamed_) {
        crossOffStreamed(segmentLength_);
    }
    maskEnds(segmentLength_);
    return !stop_.stop_requested();
}

void SegmentedSieve::fillFromPattern(std::size_t length) {
    std::uint8_t* const bytes = segment_.data();
    const std::uint64_t first = base_ / 30 + segmentStart_;
    // Chunk by chunk, so that each chunk stays in L1 while all the patterns pass over it.
    for (std::size_t from = 0; from < length; from += tuning::kChunkBytes) {
        std::uint8_t* const chunk = bytes + from;
        const std::size_t size = std::min(length - from, tuning::kChunkBytes);
        const std::uint64_t chunkFirst = first + from;
        std::apply(
            [&](const auto& head, const auto&... rest) {
                applyPattern<true>(chunk, size, chunkFirst, head);
                (applyPattern<false>(chunk, size, chunkFirst, rest), ...);
            },
            kPatterns);
    }
    std::memset(bytes + length, 0, segment_.size() - length);
    // The patterns crossed off the pre-sieved primes themselves; put them back.
    for (std::size_t i = 0; kPresievePrimes[i] != 0; ++i) {
        const std::uint32_t prime = kPresievePrimes[i];
        if (prime >= base_ && (prime - base_) / 30 >= segmentStart_ &&
            (prime - base_) / 30 < segmentStart_ + length) {
            const std::size_t index =
                static_cast<std::size_t>((prime - base_) / 30 - segmentStart_);
            bytes[index] =
                static_cast<std::uint8_t>(bytes[index] | (1U << wheel::kIndexOf[prime % 30]));
        }
    }
}

// The sieving primes above the table come from a sieve of their own, a batch at a time, and
// are crossed off as they are placed: nothing of them is kept between segments.
void SegmentedSieve::crossOffStreamed(std::size_t length) {
    const std::uint64_t limit = std::min(sieveLimit_, integerSquareRoot(segmentLast()));
    if (limit < tuning::kSmallPrimeBound) {
        return;
    }
    SievingPrimeSource source(tuning::kSmallPrimeBound, limit);
    for (auto batch = source.next(); !batch.empty() && !stop_.stop_requested();
         batch = source.next()) {
        forEachPrimeWithAMultiple(batch, segmentFirst(), upper_,
                                  [&](std::uint32_t prime, std::uint64_t cofactor) {
                                      if (auto placed = placeSievingPrime(prime, cofactor)) {
                                          crossOffOne(length, *placed);
                                      }
                                  });
    }
}

// The small primes cross each L1-sized chunk of the segment in turn, so that the chunk
// stays in L1 while they hit it many times; the others walk the whole segment at once.
void SegmentedSieve::crossOffWalking(std::size_t length) {
    std::uint8_t* const bytes = segment_.data();
    const auto crossOff = [&](std::size_t from, std::size_t to, bool chunked) {
        [&]<std::size_t... A>(std::index_sequence<A...>) {
            ((std::ranges::for_each(
                 chunked ? std::span(sievingPrimes_[A]).first(chunkedCounts_[A])
                         : std::span(sievingPrimes_[A]).subspan(chunkedCounts_[A]),
                 [&](SievingPrime& p) {
                     crossOffPrime<A>(bytes + from, to - from, segmentStart_ + from, p);
                 })),
             ...);
        }
        (std::make_index_sequence<8>());
    };
    constexpr std::size_t kChunk = tuning::kChunkBytes;
    for (std::size_t from = 0; from < length; from += kChunk) {
        crossOff(from, std::min(length, from + kChunk), true);
    }
    crossOff(0, length, false);
}

void SegmentedSieve::crossOffOne(std::size_t length, SievingPrime& p) {
    std::uint8_t* const bytes = segment_.data();
    switch (p.residueIndex) {
    case 0:
        crossOffPrime<0>(bytes, length, segmentStart_, p);
        break;
    case 1:
        crossOffPrime<1>(bytes, length, segmentStart_, p);
        break;
    case 2:
        crossOffPrime<2>(bytes, length, segmentStart_, p);
        break;
    case 3:
        crossOffPrime<3>(bytes, length, segmentStart_, p);
        break;
    case 4:
        crossOffPrime<4>(bytes, length, segmentStart_, p);
        break;
    case 5:
        crossOffPrime<5>(bytes, length, segmentStart_, p);
        break;
    case 6:
        crossOffPrime<6>(bytes, length, segmentStart_, p);
        break;
    default:
        crossOffPrime<7>(bytes, length, segmentStart_, p);
        break;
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

namespace {

// Calls emit(n) for every number whose bit is set in the first `length` bytes of a segment
// whose byte 0 stands for the numbers from `first` + 1 up.
template <typename Emit>
void forEachSetBit(const std::uint8_t* bytes, std::size_t length, std::uint64_t first, Emit emit) {
    const std::size_t words = (length + 7) / 8;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits;
        std::memcpy(&bits, bytes + 8 * w, 8);
        const std::uint64_t wordFirst = first + 240 * w;
        while (bits != 0) {
            emit(wordFirst + kBitValues[std::countr_zero(bits)]);
            bits &= bits - 1;
        }
    }
}

} // namespace

QUORVEX_POPCOUNT_CLONES std::size_t SegmentedSieve::collect(std::uint64_t* out) const {
    std::size_t count = 0;
    forEachSetBit(segment_.data(), segmentLength_, segmentFirst(),
                  [&](std::uint64_t n) { out[count++] = n; });
    if (!testSurvivors_) {
        return count;
    }
    // Survivors below the square of the sieve limit are prime; the rest need the test.
    const std::uint64_t square = sieveLimit_ * sieveLimit_;
    const std::size_t untested =
        static_cast<std::size_t>(std::lower_bound(out, out + count, square) - out);
    return untested + keepBailliePswPrimes(out + untested, count - untested);
}

QUORVEX_POPCOUNT_CLONES std::size_t SegmentedSieve::collectSievingPrimes(std::uint32_t* out) const {
    std::size_t count = 0;
    forEachSetBit(segment_.data(), segmentLength_, segmentFirst(),
                  [&](std::uint64_t n) { out[count++] = static_cast<std::uint32_t>(n); });
    return count;
}

QUORVEX_POPCOUNT_CLONES std::uint64_t SegmentedSieve::count() {
    if (testSurvivors_) {
        if (!scratch_) {
            scratch_ = std::make_unique_for_overwrite<std::uint64_t[]>(maxPrimesPerSegment());
        }
        return collect(scratch_.get());
    }
    const std::size_t words = (segmentLength_ + 7) / 8;
    std::uint64_t total = 0;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t bits;
        std::memcpy(&bits, segment_.data() + 8 * w, 8);
        total += static_cast<std::uint64_t>(std::popcount(bits));
    }
    return total;
}

QUORVEX_POPCOUNT_CLONES std::uint64_t SegmentedSieve::countUpTo(std::uint64_t n) {
    if (n < base_ || (n - base_) / 30 < segmentStart_) {
        return 0;
    }
    const std::uint64_t byte = (n - base_) / 30 - segmentStart_;
    const std::size_t whole =
        static_cast<std::size_t>(std::min<std::uint64_t>(byte, segmentLength_));
    // Calls come with ascending n, so the whole bytes counted last time are counted once.
    for (; countedBytes_ + 8 <= whole; countedBytes_ += 8) {
        std::uint64_t bits;
        std::memcpy(&bits, segment_.data() + countedBytes_, 8);
        countedPrimes_ += static_cast<std::uint64_t>(std::popcount(bits));
    }
    for (; countedBytes_ < whole; ++countedBytes_) {
        countedPrimes_ += static_cast<std::uint64_t>(std::popcount(segment_[countedBytes_]));
    }
    if (byte >= segmentLength_) {
        return countedPrimes_;
    }
    const auto lastByte = static_cast<std::uint8_t>(segment_[whole] & kUpToMasks[(n - base_) % 30]);
    return countedPrimes_ + static_cast<std::uint64_t>(std::popcount(lastByte));
}

std::uint64_t SegmentedSieve::segmentLast() const noexcept {
    if (segmentStart_ + segmentLength_ >= totalBytes_) {
        return upper_;
    }
    return base_ + 30 * (segmentStart_ + segmentLength_) - 1;
}

} // namespace quorvex::detail
