#include "sieve_plan.hpp"

#include "presieve.hpp"
#include "probable_prime.hpp"
#include "tuning.hpp"

#include <algorithm>
#include <cmath>

namespace quorvex::detail {
namespace {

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

// The bytes the buckets take when the sieving primes up to `limit` are kept for a range of
// `width` numbers: a prime waits in a bucket while it has a multiple left, which every prime
// up to the width has, and a few above it (their multiples, by Mertens' theorem).
double bucketBytes(double width, double limit) {
    const auto segmentBytes = static_cast<double>(std::size_t{1} << tuning::kSegmentShift);
    const double mediumLimit = std::min(limit, tuning::kBucketPrimeFactor * segmentBytes);
    const double from = std::max(width, mediumLimit);
    const double hits = width * 8 / 30 * std::max(0.0, std::log(std::log(limit) / std::log(from)));
    return (primesUpTo(std::min(limit, width)) + hits) * tuning::kBucketEntryBytes;
}

// The cheapest limit of a pre-sieve below the root, among the powers of two whose buckets
// fit the budget.
std::uint64_t partialSieveLimit(std::uint64_t lower, std::uint64_t upper, double bucketBudget) {
    const auto width = static_cast<double>(upper - lower) + 1;
    const auto top = static_cast<double>(upper);
    const std::uint64_t root = integerSquareRoot(upper);
    std::uint64_t best = tuning::kMinSieveLimit;
    for (std::uint64_t limit = best * 2;
         limit < root && bucketBytes(width, static_cast<double>(limit)) <= bucketBudget;
         limit *= 2) {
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

SieveCosts sieveCosts(std::uint64_t lower, std::uint64_t upper, double bucketBudget) {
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
    const double kept = bucketBytes(width, rootNumbers) > bucketBudget
                            ? HUGE_VAL
                            : makeAndPlace +
                                  std::ceil(width / (30 * segmentBytes)) * primesUpTo(mediumLimit) *
                                      tuning::kWalkNanosPerPrime +
                                  hitsAbove(mediumLimit) * tuning::kBucketNanosPerHit;
    const double streamed =
        std::ceil(width / (30.0 * static_cast<double>(tuning::kStreamedSegmentBytes))) *
            makeAndPlace +
        hitsAbove(tuning::kSmallPrimeBound) * tuning::kStreamedNanosPerHit;
    const double tested =
        testedCost(width, static_cast<double>(upper),
                   static_cast<double>(partialSieveLimit(lower, upper, bucketBudget)));
    return {kept, streamed, tested};
}

struct SieveChoice {
    std::uint64_t limit;
    bool streamed;
};

SieveChoice chooseSieve(std::uint64_t lower, std::uint64_t upper, double bucketBudget) {
    const std::uint64_t root = integerSquareRoot(upper);
    if (root <= tuning::kAlwaysFullSieveLimit) {
        return {root, false};
    }
    const SieveCosts costs = sieveCosts(lower, upper, bucketBudget);
    if (costs.tested < std::min(costs.kept, costs.streamed)) {
        return {partialSieveLimit(lower, upper, bucketBudget), false};
    }
    return {root, costs.streamed < costs.kept};
}

} // namespace

SievePlan::SievePlan(std::uint64_t lower, std::uint64_t upper, double bucketBudget) {
    const SieveChoice choice = chooseSieve(lower, upper, bucketBudget);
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
    return 30 * segmentBytes();
}

std::size_t SievePlan::maxPrimesPerSegment() const noexcept {
    return segmentBytes() * 8;
}

std::size_t SievePlan::segmentBytes() const noexcept {
    return streamed ? tuning::kStreamedSegmentBytes : std::size_t{1} << segmentShift;
}

double keptBucketBytes(std::uint64_t width, std::uint64_t upper) noexcept {
    return bucketBytes(static_cast<double>(width), static_cast<double>(integerSquareRoot(upper)));
}

std::uint64_t widestKeptWidth(std::uint64_t upper, double bucketBudget) noexcept {
    const auto root = static_cast<double>(integerSquareRoot(upper));
    // The buckets grow with the width: halve the span of widths (in octaves) until it is tight.
    double fits = 30.0 * static_cast<double>(std::size_t{1} << tuning::kSegmentShift);
    double fails = 0x1p64;
    if (bucketBytes(fails, root) <= bucketBudget) {
        return ~std::uint64_t{0};
    }
    for (int step = 0; step < 40 && fails > fits * 1.01; ++step) {
        const double middle = std::sqrt(fits * fails);
        (bucketBytes(middle, root) <= bucketBudget ? fits : fails) = middle;
    }
    return static_cast<std::uint64_t>(fits);
}

namespace {

// Pieces as wide as the cost model finds cheap, but no wider than keep their sieving primes
// within bucketBudget bytes; the plan is that of the piece at the top, whose sieving primes
// are the most.
CountLayout cutInPieces(std::uint64_t lower, std::uint64_t upper, double bucketBudget) {
    const std::uint64_t widest = widestKeptWidth(upper, bucketBudget);
    const SievePlan plan(upper - lower < widest ? lower : upper - (widest - 1), upper,
                         bucketBudget);
    const std::uint64_t width = std::min(
        {widest,
         plan.pieceWidth(tuning::kCountPieceSegments * plan.segmentNumbers(), ~std::uint64_t{0}),
         upper - lower + 1});
    return {plan, width, (upper - lower) / width + 1, 1, false, 0, 1};
}

// The bytes of a table of the sieving primes up to `limit`, or 0 when a sieve up to it has
// none above the small primes'.
double tableBytes(const SievePlan& plan) {
    return plan.sieveLimit >= tuning::kSmallPrimeBound && !plan.streamed
               ? static_cast<double>(plan.sieveLimit) / 30
               : 0;
}

// The multiples coprime to 30 of the sieving primes in [from, to] that a number has, by
// Mertens' theorem.
double hitsPerNumber(double from, double to) {
    return 8.0 / 30 * std::max(0.0, std::log(std::log(to) / std::log(from)));
}

// The primes up to this walk every segment; above it, they wait in buckets.
double walkingLimit() {
    return tuning::kBucketPrimeFactor *
           static_cast<double>(std::size_t{1} << tuning::kSegmentShift);
}

// What crossing off the multiples of the sieving primes in [from, to] costs a number.
double crossNanosPerNumber(double from, double to) {
    const double walking = std::min(to, walkingLimit());
    return hitsPerNumber(from, std::max(from, walking)) * tuning::kWalkCrossNanos +
           hitsPerNumber(std::max(from, walking), std::max(to, walking)) *
               tuning::kBucketCrossNanos;
}

// The sieving cost of a number of [lower, upper] beyond that of placing the sieving primes,
// in nanoseconds: a share of its segment and its crossings.
double sieveNanosPerNumber(std::uint64_t upper) {
    const double root = std::max(static_cast<double>(integerSquareRoot(upper)), 200.0);
    return tuning::kSegmentNanosPerNumber + crossNanosPerNumber(kFirstCrossingPrime, root);
}

// What a layout's pieces cost to start: the making of their sieving primes (unless shared),
// the screening of them all and the placing of those below the width.
double pieceStartNanos(const CountLayout& layout) {
    const auto limit = static_cast<double>(layout.plan.sieveLimit);
    const double made = !layout.sharesPrimes && limit >= tuning::kSmallPrimeBound
                            ? limit * tuning::kMakeNanosPerNumber
                            : 0;
    return made + primesUpTo(limit) * tuning::kStartNanosPerPrime +
           primesUpTo(std::min(limit, static_cast<double>(layout.width))) *
               tuning::kPlaceNanosPerPrime;
}

// The wall-clock time of a layout on its threads, in nanoseconds.
double wallNanos(const CountLayout& layout, std::uint64_t upper) {
    const auto rounds = static_cast<double>((layout.pieces + layout.threads - 1) / layout.threads);
    return layout.tableNumbers * sieveNanosPerNumber(upper) / layout.threads +
           rounds * (pieceStartNanos(layout) +
                     static_cast<double>(layout.width) * sieveNanosPerNumber(upper));
}

// The layout for `threads` threads whose tables and buckets together take at most `bytes`,
// its pieces balanced between the threads.
CountLayout layoutWithin(std::uint64_t lower, std::uint64_t upper, unsigned threads, double bytes,
                         bool sharesPrimes) {
    const double table = sharesPrimes ? tableBytes(cutInPieces(lower, upper, bytes).plan) : 0;
    CountLayout layout = cutInPieces(
        lower, upper, std::max(tuning::kMinThreadBucketBytes, (bytes - table) / threads));
    layout.threads = static_cast<unsigned>(std::min<std::uint64_t>(threads, layout.pieces));
    if (layout.threads > 1) {
        const std::uint64_t rounds = (layout.pieces + layout.threads - 1) / layout.threads;
        layout.pieces = rounds * layout.threads;
        layout.width = (upper - lower) / layout.pieces + 1;
        layout.pieces = (upper - lower) / layout.width + 1;
    }
    layout.sharesPrimes = sharesPrimes && table > 0 && layout.pieces > 1;
    layout.tableNumbers = layout.sharesPrimes
                              ? static_cast<double>(layout.plan.sieveLimit) *
                                    tuning::kMakeNanosPerNumber / sieveNanosPerNumber(upper)
                              : 0;
    return layout;
}

// The one-thread layout on up to `threads` threads in bands, as many as the first band's
// share of the segments' own work allows; none for a sieve that keeps no sieving primes. The
// bands read the one thread's table, or make their own runs of the sieving primes.
CountLayout inBands(const CountLayout& one, std::uint64_t upper, unsigned threads) {
    CountLayout banded = one;
    banded.bands = bandsWorthRunning(one.plan, upper, threads);
    banded.threads = banded.bands;
    return banded;
}

// The wall-clock time of a layout, in nanoseconds: bands share each piece's work evenly (a
// tenth more for their meeting after each segment), threads on pieces of their own take as
// many rounds as the pieces need.
double wallTime(const CountLayout& layout, std::uint64_t upper) {
    if (layout.bands == 1) {
        return wallNanos(layout, upper);
    }
    CountLayout alone = layout;
    alone.threads = 1;
    return 1.1 * wallNanos(alone, upper) / layout.bands;
}

} // namespace

unsigned bandsWorthRunning(const SievePlan& plan, std::uint64_t upper, unsigned threads) noexcept {
    if (threads < 2 || plan.streamed || plan.sieveLimit < integerSquareRoot(upper)) {
        return 1;
    }
    return static_cast<unsigned>(std::clamp(sieveNanosPerNumber(upper) /
                                                tuning::kSegmentNanosPerNumber,
                                            1.0, static_cast<double>(threads)));
}

CountLayout layCount(std::uint64_t lower, std::uint64_t upper, unsigned threads) {
    // One thread: a table once there are several pieces, the buckets within what is left.
    CountLayout one = cutInPieces(lower, upper, tuning::kMaxBucketBytes);
    double oneBytes = keptBucketBytes(one.width, upper);
    if (one.pieces > 1 && tableBytes(one.plan) > 0) {
        one = layoutWithin(lower, upper, 1, tuning::kMaxBucketBytes, true);
        oneBytes = tableBytes(one.plan) + keptBucketBytes(one.width, upper);
    }
    // More threads within the same memory, as many as pay for themselves: each on pieces of
    // its own, or all on one piece at a time, each with a band of the sieving primes.
    CountLayout best = one;
    if (CountLayout banded = inBands(one, upper, threads);
        wallTime(banded, upper) < wallTime(best, upper)) {
        best = std::move(banded);
    }
    for (unsigned t = 2; t <= threads; ++t) {
        for (const bool shares : {false, true}) {
            const CountLayout layout = layoutWithin(lower, upper, t, oneBytes, shares);
            // Narrower pieces may fall to another way (a pre-sieve and tests), which the
            // estimate does not weigh: only the one thread's way is taken.
            const bool sameWay = layout.plan.sieveLimit == one.plan.sieveLimit &&
                                 layout.plan.streamed == one.plan.streamed;
            if (sameWay && wallTime(layout, upper) < wallTime(best, upper)) {
                best = layout;
            }
        }
    }
    return best;
}

} // namespace quorvex::detail
