#include "prime_count.hpp"

#include "count_easy_leaves.hpp"
#include "count_hard_leaves.hpp"
#include "count_ordinary_leaves.hpp"
#include "count_p2.hpp"
#include "count_tables.hpp"
#include "probable_prime.hpp"
#include "segmented_sieve.hpp"
#include "tuning.hpp"
#include "worker_pool.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <stop_token>

namespace quorvex::detail {
namespace {

// Counts [lower, upper] (lower >= 7) in pieces that `threads` threads take in turn.
std::optional<std::uint64_t> parallelSieveCount(std::uint64_t lower, std::uint64_t upper,
                                                unsigned threads, std::stop_token stop) {
    const SievePlan plan(lower, upper);
    const std::uint64_t width =
        plan.pieceWidth(tuning::kCountPieceSegments * plan.segmentNumbers(), ~std::uint64_t{0});
    const std::uint64_t pieces = (upper - lower) / width + 1;
    ItemQueue queue(pieces);
    std::atomic<std::uint64_t> total{0};
    WorkerPool pool(stop);
    pool.run(static_cast<unsigned>(std::min<std::uint64_t>(threads, pieces)), [&] {
        std::uint64_t found = 0;
        queue.drain(pool, [&](std::uint64_t k) {
            const std::uint64_t start = lower + k * width;
            SegmentedSieve sieve(start, upper - start < width ? upper : start + width - 1, plan);
            while (sieve.sieveNext()) {
                found += sieve.count();
            }
        });
        total += found;
    });
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    return total.load();
}

// The leaves' bound y is this times the cube root of x.
double leafAlpha(std::uint64_t x) {
    const double decades = std::log10(static_cast<double>(x)) - tuning::kLeafAlphaFrom;
    return std::clamp(tuning::kLeafAlphaLow + tuning::kLeafAlphaPerDecade * decades,
                      tuning::kLeafAlphaLow, tuning::kLeafAlphaHigh);
}

// pi(x) by the combinatorial method on `threads` threads; none once `stop` is requested.
std::optional<std::uint64_t> countPrimesUpTo(std::uint64_t x, unsigned threads,
                                             std::stop_token stop) {
    if (x < tuning::kCombinatorialFrom) {
        return sievePrimeCount(2, x);
    }
    const std::uint64_t y = std::clamp(
        static_cast<std::uint64_t>(leafAlpha(x) * static_cast<double>(integerCubeRoot(x))),
        std::uint64_t{kMinLeafBound}, integerSquareRoot(x));
    const LeafTables tables(static_cast<std::uint32_t>(y));
    const std::uint64_t piY = tables.primes.size() - 1;
    PartialSieveP2 p2(x, y, piY);
    EasyLeaves easy(x, y, tables);
    SpecialLeaves special(x, y, tables);
    // The largest items first and the many small ones last, so that the threads end together.
    const std::uint64_t easyFrom = p2.pieceCount();
    const std::uint64_t specialFrom = easyFrom + easy.batchCount();
    const std::uint64_t items = specialFrom + special.segmentCount();
    ItemQueue queue(items);
    WorkerPool pool(stop);
    pool.run(static_cast<unsigned>(std::min<std::uint64_t>(threads, items)), [&] {
        std::optional<SpecialLeaves::Scratch> scratch;
        queue.drain(pool, [&](std::uint64_t k) {
            if (k < easyFrom) {
                p2.sievePiece(k);
            } else if (k < specialFrom) {
                easy.sumBatch(k - easyFrom);
            } else {
                if (!scratch) {
                    scratch.emplace(special);
                }
                special.sieveSegment(k - specialFrom, *scratch);
            }
        });
    });
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    // Parts of phi(x, a) may pass 2^63 near the top, or wrap around 2^64 on the way, but
    // pi(x) fits: unsigned sums, exact modulo 2^64, give it exactly.
    const std::uint64_t phi = ordinaryLeaves(x, y, tables) + special.sum() + easy.sum();
    return phi + piY - 1 - p2.sum();
}

} // namespace

std::uint64_t sievePrimeCount(std::uint64_t lower, std::uint64_t upper) {
    if (lower > upper) {
        return 0;
    }
    std::uint64_t total = 0;
    for (const std::uint64_t p : {2, 3, 5}) {
        total += p >= lower && p <= upper ? 1 : 0;
    }
    if (upper < 7) {
        return total;
    }
    SegmentedSieve sieve(std::max<std::uint64_t>(lower, 7), upper);
    while (sieve.sieveNext()) {
        total += sieve.count();
    }
    return total;
}

std::uint64_t primePi(std::uint64_t x, unsigned threads) {
    return *countPrimesUpTo(x, threads, {});
}

bool countsCombinatorially(std::uint64_t lower, std::uint64_t upper) noexcept {
    if (upper < tuning::kCombinatorialFrom) {
        return false;
    }
    const double cost = std::pow(static_cast<double>(upper), 2.0 / 3.0);
    return static_cast<double>(upper - lower) > tuning::kCombinatorialWidthFactor * cost;
}

std::optional<std::uint64_t> countPrimes(std::uint64_t lower, std::uint64_t upper, unsigned threads,
                                         std::stop_token stop) {
    if (lower > upper) {
        return 0;
    }
    if (countsCombinatorially(lower, upper)) {
        const std::optional<std::uint64_t> atOrBelowUpper = countPrimesUpTo(upper, threads, stop);
        if (lower <= 2 || !atOrBelowUpper) {
            return atOrBelowUpper;
        }
        const std::optional<std::uint64_t> below = countPrimesUpTo(lower - 1, threads, stop);
        return below ? std::optional(*atOrBelowUpper - *below) : std::nullopt;
    }
    if (threads < 2 || upper < 7) {
        return sievePrimeCount(lower, upper);
    }
    const std::optional<std::uint64_t> wheel =
        parallelSieveCount(std::max<std::uint64_t>(lower, 7), upper, threads, stop);
    return wheel ? std::optional(*wheel + sievePrimeCount(lower, std::min<std::uint64_t>(upper, 6)))
                 : std::nullopt;
}

} // namespace quorvex::detail
