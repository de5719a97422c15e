#include "range_count.hpp"

#include "popcount_clones.hpp"
#include "prime_count.hpp"
#include "progress_meter.hpp"
#include "segmented_sieve.hpp"
#include "sieve_plan.hpp"
#include "sieving_prime_source.hpp"
#include "tuning.hpp"
#include "worker_pool.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <bit>
#include <cmath>
#include <span>
#include <vector>

namespace quorvex::detail {
namespace {

// The cost of pi(x), which grows about as x^(2/3), in whole units of the progress meter, so
// that pi hands the meter its share exactly.
double piUnits(std::uint64_t x) {
    return std::round(std::pow(static_cast<double>(x), 2.0 / 3.0));
}

// The width from which a range up to `upper` is counted through pi: sieving it would cost more.
double throughPiWidth(std::uint64_t upper) {
    const std::array<double, 10>& widths = tuning::kThroughPiWidths;
    const double decades =
        std::clamp(std::log10(static_cast<double>(upper)) - tuning::kThroughPiWidthsFrom, 0.0,
                   static_cast<double>(widths.size() - 1));
    const std::size_t below = std::min(static_cast<std::size_t>(decades), widths.size() - 2);
    const double above = decades - static_cast<double>(below);
    return std::pow(widths[below], 1.0 - above) * std::pow(widths[below + 1], above) *
           std::pow(static_cast<double>(upper), 2.0 / 3.0);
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

// The primes of words [from, to) of a segment sieved in bands: the AND of the bands' segments.
QUORVEX_POPCOUNT_CLONES std::uint64_t countInAll(std::span<const std::uint8_t* const> segments,
                                                 std::size_t from, std::size_t to) {
    std::uint64_t count = 0;
    for (std::size_t w = from; w < to; ++w) {
        count += static_cast<std::uint64_t>(std::popcount(wordInAllBands(segments, w)));
    }
    return count;
}

// Sieves the pieces one at a time with all the threads, each crossing off one band of the
// sieving primes into a segment of its own; after each segment every thread counts its slice
// of the AND of all of them. Stops are taken together, between segments, so that no thread
// waits for one that has left.
void sieveInBands(std::uint64_t lower, std::uint64_t upper, const CountLayout& layout,
                  const SievePlan& plan, WorkerPool& pool, ProgressMeter& meter,
                  std::atomic<std::uint64_t>& total) {
    const unsigned bands = layout.bands;
    std::vector<const std::uint8_t*> segments(bands);
    bool quit = false;
    std::barrier met(static_cast<std::ptrdiff_t>(bands), [&]() noexcept { quit = pool.stopped(); });
    std::atomic<unsigned> nextBand{0};
    pool.run(bands, [&] {
        const unsigned b = nextBand++;
        const SievingBand band{b, bands};
        BucketBlocks blocks; // the band's pieces in turn
        std::uint64_t found = 0;
        try {
            for (std::uint64_t k = 0; k < layout.pieces && !quit; ++k) {
                const std::uint64_t start = lower + k * layout.width;
                SegmentedSieve sieve(
                    start, upper - start < layout.width ? upper : start + layout.width - 1, plan,
                    &blocks, band);
                sieve.stopWhen(pool.token()); // every band sees it, and they meet before quitting
                for (std::uint64_t from = start;;) {
                    // Every band has the same segments, so all see the piece end together.
                    const bool more = sieve.sieveNext();
                    segments[b] = sieve.segmentBytes().data();
                    met.arrive_and_wait();
                    if (quit || !more) {
                        break;
                    }
                    const std::size_t words = (sieve.segmentBytes().size() + 7) / 8;
                    const std::uint64_t primes =
                        countInAll(segments, words * b / bands, words * (b + 1) / bands);
                    found += primes;
                    meter.add(b == 0 ? static_cast<double>(sieve.segmentLast() - from) + 1 : 0,
                              primes);
                    from = sieve.segmentLast() + 1;
                    met.arrive_and_wait(); // before the segments are overwritten
                }
            }
        } catch (...) {
            // The others must neither wait for this band nor read its segment.
            pool.stop();
            met.arrive_and_drop();
            throw;
        }
        total += found;
    });
}

} // namespace

bool countsThroughPi(std::uint64_t lower, std::uint64_t upper) noexcept {
    if (lower > upper || upper < tuning::kCombinatorialFrom) {
        return false;
    }
    return static_cast<double>(upper - lower) > throughPiWidth(upper);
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
    const CountLayout layout = layCount(lower, upper, usefulThreads(threads));
    SievePlan plan = layout.plan;
    plan.segmentShift = tuning::kCountSegmentShift;
    const auto width = static_cast<double>(upper - lower) + 1;
    ProgressMeter meter(progress, width + layout.tableNumbers, true);
    WorkerPool pool(std::move(stop));
    std::optional<SievingPrimeTable> table;
    if (layout.sharesPrimes) {
        table.emplace(plan.sieveLimit);
        ItemQueue chunks(table->chunks());
        const double chunkUnits = layout.tableNumbers / static_cast<double>(table->chunks());
        pool.run(layout.threads, [&] {
            chunks.drain(pool, [&](std::uint64_t k) {
                table->makeChunk(k);
                meter.add(chunkUnits);
            });
        });
        plan.primes = &*table;
    }
    std::atomic<std::uint64_t> total{0};
    if (layout.bands > 1) {
        sieveInBands(lower, upper, layout, plan, pool, meter, total);
        return pool.stopped() ? std::nullopt : std::optional(total.load() + belowWheel);
    }
    ItemQueue queue(layout.pieces);
    pool.run(layout.threads, [&] {
        std::uint64_t found = 0;
        BucketBlocks blocks; // the thread's pieces in turn
        queue.drain(pool, [&](std::uint64_t k) {
            const std::uint64_t start = lower + k * layout.width;
            SegmentedSieve sieve(start,
                                 upper - start < layout.width ? upper : start + layout.width - 1,
                                 plan, &blocks);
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
