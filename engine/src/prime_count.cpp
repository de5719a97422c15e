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
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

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

// One term of the count to the progress meter: its items, its part of the count's time and
// how that part falls over the tenths of its items.
struct TermCost {
    std::uint64_t items;
    double part;
    std::array<double, 10> tenths;
};

// Gives a meter `share` units over the items of the terms, in order, each the part of its
// term's time that the cost model gives it, as it ends. The parts are whole units that add up
// to exactly `share`, so the meter's sum reaches its total without a rounding error, whichever
// order the items end in.
class ItemShares {
public:
    ItemShares(ProgressMeter* meter, double share, std::vector<TermCost> terms)
        : meter_(meter), share_(share), terms_(std::move(terms)) {
        // A term without items has no time to give out.
        std::erase_if(terms_, [](const TermCost& term) { return term.items == 0; });
        for (const TermCost& term : terms_) {
            total_ += term.part;
        }
    }

    void ended(std::uint64_t item) const noexcept {
        if (meter_ != nullptr) {
            meter_->add(upTo(item + 1) - upTo(item));
        }
    }

private:
    // The units of the items before `k`.
    double upTo(std::uint64_t k) const noexcept {
        double before = 0;
        for (const TermCost& term : terms_) {
            if (k < term.items) {
                const double within = before + term.part * partBefore(term, k);
                return total_ > 0 ? std::min(std::floor(share_ * within / total_), share_) : 0.0;
            }
            k -= term.items;
            before += term.part;
        }
        return share_;
    }

    // The part of a term's time that its items before `k` take.
    static double partBefore(const TermCost& term, std::uint64_t k) noexcept {
        const double tenths = 10.0 * static_cast<double>(k) / static_cast<double>(term.items);
        const auto whole = static_cast<std::ptrdiff_t>(tenths);
        const double before =
            std::accumulate(term.tenths.begin(), term.tenths.begin() + whole,
                            term.tenths[whole] * (tenths - static_cast<double>(whole)));
        return before / std::accumulate(term.tenths.begin(), term.tenths.end(), 0.0);
    }

    ProgressMeter* meter_;
    double share_;
    std::vector<TermCost> terms_;
    double total_ = 0;
};

// The terms that need the tables, made once the tables are.
struct TableTerms {
    LeafTables tables;
    EasyLeaves easy;
    OrdinaryLeaves ordinary;
    SpecialLeaves special;

    explicit TableTerms(const CountBounds& bounds)
        : tables(bounds), easy(bounds, tables), ordinary(bounds, tables), special(bounds, tables) {}

    std::uint64_t itemCount() const noexcept {
        return easy.itemCount() + ordinary.itemCount() + special.runCount();
    }

    // P2's items (`p2Items`, the tables among them) come first, then these in this order.
    std::vector<TermCost> costs(std::uint64_t x, std::uint64_t p2Items) const {
        const double decades =
            std::max(std::log10(static_cast<double>(x)) - tuning::kTimePartsFrom, 0.0);
        const double p2 = tuning::kP2TimePart + tuning::kP2TimePartPerDecade * decades;
        const double easyPart = tuning::kEasyTimePart + tuning::kEasyTimePartPerDecade * decades;
        constexpr std::array<double, 10> kEven{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        return {{p2Items, p2, tuning::kP2TimeByTenths},
                {easy.itemCount(), easyPart, tuning::kEasyTimeByTenths},
                {ordinary.itemCount(), 0.0, kEven},
                {special.runCount(), 1.0 - p2 - easyPart, tuning::kHardTimeByTenths}};
    }
};

// Hands out the shares of items whose count is known only once the tables are made: the
// items that end before wait for it.
class LateShares {
public:
    LateShares(ProgressMeter* meter, double share) : meter_(meter), share_(share) {}

    void counted(std::vector<TermCost> terms) {
        const std::lock_guard lock(mutex_);
        shares_.emplace(meter_, share_, std::move(terms));
        for (const std::uint64_t k : ended_) {
            shares_->ended(k);
        }
        ended_.clear();
    }

    void ended(std::uint64_t item) {
        if (meter_ == nullptr) {
            return;
        }
        const std::lock_guard lock(mutex_);
        if (shares_) {
            shares_->ended(item);
        } else {
            ended_.push_back(item);
        }
    }

private:
    ProgressMeter* meter_;
    double share_;
    std::mutex mutex_;
    std::optional<ItemShares> shares_;
    std::vector<std::uint64_t> ended_;
};

// pi(x) by the combinatorial method on `threads` threads; none once `stop` is requested. The
// first thread makes the tables while the others start on P2, which needs none (a thread
// that has just started takes a while to run here, so this hides that too); the other terms'
// items follow once the tables are there.
std::optional<std::uint64_t> combinatorialPi(const CountBounds& bounds, unsigned threads,
                                             std::stop_token stop, ProgressMeter* meter,
                                             double share) {
    PartialSieveP2 p2(bounds.x, bounds.y);
    const std::uint64_t p2Items = 1 + p2.pieceCount(); // the tables are item 0
    ItemQueue pieces(p2.pieceCount());
    std::optional<TableTerms> terms;
    std::optional<ItemQueue> rest;
    std::atomic<bool> claimed{false};
    std::atomic<bool> ready{false};
    LateShares shares(meter, share);
    WorkerPool pool(std::move(stop));
    pool.run(threads, [&] {
        if (!claimed.exchange(true)) {
            // Whatever happens, the threads waiting for the tables go on.
            const auto release = [&](std::atomic<bool>* flag) {
                flag->store(true);
                flag->notify_all();
            };
            const std::unique_ptr<std::atomic<bool>, decltype(release)> guard(&ready, release);
            if (!pool.stopped()) {
                terms.emplace(bounds);
                rest.emplace(terms->itemCount());
                shares.counted(terms->costs(bounds.x, p2Items));
                shares.ended(0);
            }
        }
        PrimeChunks chunks;
        PartialSieveP2::Scratch p2Scratch{chunks, {}};
        pieces.drain(pool, [&](std::uint64_t k) {
            p2.sievePiece(k, p2Scratch);
            shares.ended(1 + k);
        });
        ready.wait(false);
        if (!rest) {
            return;
        }
        EasyLeaves& easy = terms->easy;
        OrdinaryLeaves& ordinary = terms->ordinary;
        SpecialLeaves& special = terms->special;
        const std::uint64_t ordinaryFrom = easy.itemCount();
        const std::uint64_t specialFrom = ordinaryFrom + ordinary.itemCount();
        EasyLeaves::Scratch easyScratch{{}, chunks};
        std::optional<SpecialLeaves::Scratch> scratch;
        rest->drain(pool, [&](std::uint64_t k) {
            if (k < ordinaryFrom) {
                easy.sumItem(k, easyScratch);
            } else if (k < specialFrom) {
                ordinary.sumItem(k - ordinaryFrom);
            } else {
                if (!scratch) {
                    scratch.emplace(special);
                }
                special.sieveRun(k - specialFrom, *scratch);
            }
            shares.ended(p2Items + k);
        });
    });
    if (pool.stopped()) {
        return std::nullopt;
    }
    // Parts of the sum may pass 2^63 near the top, or wrap around 2^64 on the way, but pi(x)
    // fits: unsigned sums, exact modulo 2^64, give it exactly.
    const std::uint64_t piY = terms->tables.pi[bounds.y];
    return terms->easy.sum() + terms->special.sum() + terms->ordinary.sum() +
           sigmaTerms(bounds, terms->tables) + piY - 1 - p2.sum(piY);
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
        // More threads than the count has work for would only hold their memory.
        const double work = std::pow(static_cast<double>(x), 2.0 / 3);
        const auto workers = static_cast<unsigned>(
            std::min<double>(threads, std::floor(work / tuning::kCountNumbersPerThread) + 1));
        return combinatorialPi(boundsFor(x), workers, std::move(stop), meter, share);
    }
    const std::uint64_t count = sievePrimeCount(2, x);
    if (meter != nullptr) {
        meter->add(share);
    }
    return stop.stop_requested() ? std::nullopt : std::optional(count);
}

} // namespace quorvex::detail
