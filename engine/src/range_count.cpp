#include "range_count.hpp"

#include "prime_count.hpp"
#include "progress_meter.hpp"
#include "segmented_sieve.hpp"
#include "sieve_plan.hpp"
#include "tuning.hpp"
#include "worker_pool.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace quorvex::detail {
namespace {

// The cost of pi(x): it grows as x^(2/3).
double piCost(std::uint64_t x) {
    return std::pow(static_cast<double>(x), 2.0 / 3.0);
}

// The same in whole units of the progress meter, so that pi hands the meter its share exactly.
double piUnits(std::uint64_t x) {
    return std::round(piCost(x));
}

// pi(upper) - pi(lower - 1), each pi telling the meter of its items as they end.
std::optional<std::uint64_t> countThroughPi(std::uint64_t lower, std::uint64_t upper,
                                            unsigned threads, const std::stop_token& stop,
                                            ProgressObserver* progress) {
    const double belowUnits = lower > 2 ? piUnits(lower - 1) : 0;
    ProgressMeter meter(progress, belowUnits + piUnits(upper), false);
    const std::optional<std::uint64_t> atOrBelowUpper =
        primePi(upper, threads, stop, &meter, piUnits(upper));
    if (!atOrBelowUpper || lower <= 2) {
        return atOrBelowUpper;
    }
    const std::optional<std::uint64_t> belowLower =
        primePi(lower - 1, threads, stop, &meter, belowUnits);
    return belowLower ? std::optional(*atOrBelowUpper - *belowLower) : std::nullopt;
}

// How a sieved count of [lower, upper] is cut: pieces as wide as the cost model finds cheap,
// but no wider than keep their sieving primes within bucketBudget bytes.
struct Pieces {
    Pieces(std::uint64_t lower, std::uint64_t upper, double bucketBudget)
        : plan(planFor(lower, upper, bucketBudget)),
          width(std::min({widestKeptWidth(upper, bucketBudget),
                          plan.pieceWidth(tuning::kCountPieceSegments * plan.segmentNumbers(),
                                          ~std::uint64_t{0}),
                          upper - lower + 1})) {}

    // The plan of the piece at the top, whose sieving primes are the most.
    static SievePlan planFor(std::uint64_t lower, std::uint64_t upper, double bucketBudget) {
        const std::uint64_t widest = widestKeptWidth(upper, bucketBudget);
        return SievePlan(upper - lower < widest ? lower : upper - (widest - 1), upper,
                         bucketBudget);
    }

    SievePlan plan;
    std::uint64_t width;
};

} // namespace

bool countsThroughPi(std::uint64_t lower, std::uint64_t upper) noexcept {
    if (lower > upper || upper < tuning::kCombinatorialFrom) {
        return false;
    }
    return static_cast<double>(upper - lower) > tuning::kCombinatorialWidthFactor * piCost(upper);
}

std::optional<std::uint64_t> countRange(std::uint64_t lower, std::uint64_t upper, unsigned threads,
                                        std::stop_token stop, ProgressObserver* progress) {
    if (lower > upper) {
        return 0;
    }
    if (countsThroughPi(lower, upper)) {
        // More threads than processors would only each hold their own segment of leaves.
        return countThroughPi(lower, upper, usefulThreads(threads), stop, progress);
    }
    return sieveCount(lower, upper, threads, stop, progress);
}

std::optional<std::uint64_t> sieveCount(std::uint64_t lower, std::uint64_t upper, unsigned threads,
                                        std::stop_token stop, ProgressObserver* progress) {
    std::uint64_t belowWheel = 0;
    for (const std::uint64_t p : {2, 3, 5}) {
        belowWheel += p >= lower && p <= upper ? 1 : 0;
    }
    if (upper < 7 || lower > upper) {
        return belowWheel;
    }
    lower = std::max<std::uint64_t>(lower, 7);
    // The buckets of all threads together take no more than one thread's for its widest
    // piece, so that more threads never take more memory than their segments: each thread
    // sieves narrower pieces instead.
    const unsigned useful = usefulThreads(threads);
    const Pieces oneThread(lower, upper, tuning::kMaxBucketBytes);
    const Pieces layout = useful == 1
                              ? oneThread
                              : Pieces(lower, upper,
                                       std::max(tuning::kMinThreadBucketBytes,
                                                keptBucketBytes(oneThread.width, upper) / useful));
    const SievePlan& plan = layout.plan;
    const std::uint64_t width = layout.width;
    const std::uint64_t pieces = (upper - lower) / width + 1;
    ProgressMeter meter(progress, static_cast<double>(upper - lower) + 1, true);
    ItemQueue queue(pieces);
    std::atomic<std::uint64_t> total{0};
    WorkerPool pool(std::move(stop));
    pool.run(static_cast<unsigned>(std::min<std::uint64_t>(useful, pieces)), [&] {
        std::uint64_t found = 0;
        queue.drain(pool, [&](std::uint64_t k) {
            const std::uint64_t start = lower + k * width;
            SegmentedSieve sieve(start, upper - start < width ? upper : start + width - 1, plan);
            sieve.stopWhen(pool.token());
            for (std::uint64_t from = start; sieve.sieveNext();) {
                const std::uint64_t primes = sieve.count();
                found += primes;
                meter.add(static_cast<double>(sieve.segmentLast() - from) + 1, primes);
                from = sieve.segmentLast() + 1;
            }
        });
        total += found;
    });
    if (pool.stopped()) {
        return std::nullopt;
    }
    return total.load() + belowWheel;
}

} // namespace quorvex::detail
