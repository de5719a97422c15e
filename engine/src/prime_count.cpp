#include "prime_count.hpp"

#include "count_easy_leaves.hpp"
#include "count_hard_leaves.hpp"
#include "count_ordinary_leaves.hpp"
#include "count_p2.hpp"
#include "count_sigma.hpp"
#include "count_tables.hpp"
#include "probable_prime.hpp"
#include "progress_meter.hpp"
#include "segmented_sieve.hpp"
#include "tuning.hpp"
#include "worker_pool.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stop_token>
#include <utility>

namespace quorvex::detail {
namespace {

// The leaves' bound y is this times the cube root of x.
double leafAlpha(std::uint64_t x) {
    const double decades =
        std::max(std::log10(static_cast<double>(x)) - tuning::kLeafAlphaFrom, 0.0);
    return std::min(tuning::kLeafAlphaLow + tuning::kLeafAlphaLinear * decades +
                        tuning::kLeafAlphaSquare * decades * decades,
                    tuning::kLeafAlphaHigh);
}

// Gives a meter `share` units over `items` items of equal weight, each its part as it ends. The
// parts are whole units that add up to exactly `share`, so the meter's sum reaches its total
// without a rounding error, whichever order the items end in.
class ItemShares {
public:
    ItemShares(ProgressMeter* meter, double share, std::uint64_t items)
        : meter_(meter), share_(share), items_(std::max<std::uint64_t>(items, 1)) {}

    void ended(std::uint64_t item) const noexcept {
        if (meter_ != nullptr) {
            meter_->add(upTo(item + 1) - upTo(item));
        }
    }

private:
    // The units of the items before `k`.
    double upTo(std::uint64_t k) const noexcept {
        return k >= items_
                   ? share_
                   : std::floor(share_ * static_cast<double>(k) / static_cast<double>(items_));
    }

    ProgressMeter* meter_;
    double share_;
    std::uint64_t items_;
};

// pi(x) by the combinatorial method on `threads` threads; none once `stop` is requested.
std::optional<std::uint64_t> combinatorialPi(const CountBounds& bounds, unsigned threads,
                                             std::stop_token stop, ProgressMeter* meter,
                                             double share) {
    const LeafTables tables(bounds, threads);
    const std::uint64_t piY = tables.pi[bounds.y];
    PartialSieveP2 p2(bounds.x, bounds.y, piY);
    EasyLeaves easy(bounds, tables);
    OrdinaryLeaves ordinary(bounds, tables);
    SpecialLeaves special(bounds, tables);
    // The largest items first and the many small ones last, so that the threads end together.
    const std::uint64_t easyFrom = p2.pieceCount();
    const std::uint64_t ordinaryFrom = easyFrom + easy.itemCount();
    const std::uint64_t specialFrom = ordinaryFrom + ordinary.itemCount();
    const std::uint64_t items = specialFrom + special.runCount();
    const ItemShares shares(meter, share, items);
    ItemQueue queue(items);
    WorkerPool pool(std::move(stop));
    pool.run(static_cast<unsigned>(std::min<std::uint64_t>(threads, items)), [&] {
        // What a thread keeps from item to item.
        PrimeChunks chunks;
        PartialSieveP2::Scratch p2Scratch{chunks, {}};
        EasyLeaves::Scratch easyScratch{{}, chunks};
        std::optional<SpecialLeaves::Scratch> scratch;
        queue.drain(pool, [&](std::uint64_t k) {
            if (k < easyFrom) {
                p2.sievePiece(k, p2Scratch);
            } else if (k < ordinaryFrom) {
                easy.sumItem(k - easyFrom, easyScratch);
            } else if (k < specialFrom) {
                ordinary.sumItem(k - ordinaryFrom);
            } else {
                if (!scratch) {
                    scratch.emplace(special);
                }
                special.sieveRun(k - specialFrom, *scratch);
            }
            shares.ended(k);
        });
    });
    if (pool.stopped()) {
        return std::nullopt;
    }
    // Parts of the sum may pass 2^63 near the top, or wrap around 2^64 on the way, but pi(x)
    // fits: unsigned sums, exact modulo 2^64, give it exactly.
    return easy.sum() + special.sum() + ordinary.sum() + sigmaTerms(bounds, tables) + piY - 1 -
           p2.sum();
}

// The bounds of the count for x, from alpha.
CountBounds boundsFor(std::uint64_t x) {
    const auto y =
        static_cast<std::uint64_t>(leafAlpha(x) * static_cast<double>(integerCubeRoot(x)));
    return {x, y, static_cast<std::uint64_t>(tuning::kLeafAlphaZ * static_cast<double>(y))};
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

std::uint64_t combinatorialPi(std::uint64_t x, std::uint64_t y, std::uint64_t z, unsigned threads) {
    return combinatorialPi(CountBounds(x, y, z), threads, {}, nullptr, 0).value();
}

std::optional<std::uint64_t> primePi(std::uint64_t x, unsigned threads, std::stop_token stop,
                                     ProgressMeter* meter, double share) {
    if (x >= tuning::kCombinatorialFrom) {
        return combinatorialPi(boundsFor(x), threads, std::move(stop), meter, share);
    }
    const std::uint64_t count = sievePrimeCount(2, x);
    if (meter != nullptr) {
        meter->add(share);
    }
    return stop.stop_requested() ? std::nullopt : std::optional(count);
}

} // namespace quorvex::detail
