#include "engine/prime_range.hpp"

#include "popcount_clones.hpp"
#include "prime_count_bound.hpp"
#include "range_count.hpp"
#include "segmented_sieve.hpp"
#include "sieve_plan.hpp"
#include "tuning.hpp"
#include "wheel.hpp"
#include "worker_pool.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace quorvex {
namespace {

// The sieve covers the numbers coprime to 30 from 7 up; 1, 2, 3 and 5 come from here.
constexpr std::array<Number, 4> kBelowWheel{1, 2, 3, 5};
constexpr Number kFirstWheelNumber = 7;

std::span<const Number> primesBelowWheel(Number lower, Number upper) {
    const auto first = std::lower_bound(kBelowWheel.begin(), kBelowWheel.end(), lower);
    const auto last = std::upper_bound(kBelowWheel.begin(), kBelowWheel.end(), upper);
    return first < last ? std::span<const Number>(first, last) : std::span<const Number>();
}

std::uint64_t listMemoryBudget() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) {
        return std::uint64_t{1} << 30;
    }
    return static_cast<std::uint64_t>(static_cast<double>(pages) * static_cast<double>(pageSize) *
                                      tuning::kListMemoryFraction);
}

// A long list is written once from front to back; on 4 KiB pages the kernel's page faults
// cost more than finding the primes, so ask for huge pages on the reserved buffer.
void adviseMappedMemory(const void* buffer, std::size_t bytes) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (last > first) {
        // Only advice: without huge pages the list is built all the same.
        (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

// A streamed piece waits in memory until its turn: hold about kStreamPiecePrimes primes each.
std::uint64_t maxStreamPieceWidth(Number lower) {
    return static_cast<std::uint64_t>(static_cast<double>(tuning::kStreamPiecePrimes) *
                                      std::log(static_cast<double>(lower)));
}

// Sieves the pieces of [lower, upper] (lower >= 7) on `threads` threads and hands their primes
// to the sink in order on the calling thread. At most two pieces per thread are held at once;
// a piece waits for its slot until the one before it there has been handed over.
class PieceStream {
public:
    PieceStream(Number lower, Number upper, const detail::SievePlan& plan, unsigned threads)
        : lower_(lower), upper_(upper), plan_(plan),
          width_(plan_.pieceWidth(tuning::kStreamPieceMinWidth, maxStreamPieceWidth(lower))),
          pieces_((upper - lower) / width_ + 1), threads_(detail::usefulThreads(threads)),
          slots_(2 * std::size_t{threads_}) {}

    bool run(const PrimeBatchSink& sink) {
        detail::WorkerPool pool;
        // Whatever stops the pool wakes the threads that wait for a slot.
        const std::stop_callback wake(pool.token(), [this] {
            { const std::lock_guard lock(mutex_); }
            changed_.notify_all();
        });
        // Declared after the callback, so that on every way out (the sink may throw) the
        // helpers are stopped and woken before it goes.
        const StopOnExit stopper{pool};
        pool.start(threads_, [this, &pool] { work(pool); });
        for (std::uint64_t k = 0; k < pieces_; ++k) {
            Slot& slot = slots_[k % slots_.size()];
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return slot.piece == k || pool.stopped(); });
            }
            if (slot.piece != k) {
                pool.finish(); // rethrows what stopped the helpers
                return false;
            }
            if (!slot.primes.empty() && !sink(std::span<const Number>(slot.primes))) {
                return false;
            }
            {
                const std::lock_guard lock(mutex_);
                slot.piece = kNoPiece;
                delivered_ = k + 1;
            }
            changed_.notify_all();
        }
        return true;
    }

private:
    static constexpr std::uint64_t kNoPiece = ~std::uint64_t{0};

    struct Slot {
        std::vector<Number> primes;
        std::uint64_t piece = kNoPiece; // the piece whose primes are ready here
    };

    struct StopOnExit {
        detail::WorkerPool& pool;
        ~StopOnExit() {
            pool.stop();
            try {
                pool.finish();
            } catch (...) { // NOLINT(bugprone-empty-catch): already leaving by another way
            }
        }
    };

    void work(const detail::WorkerPool& pool) {
        // Not zero-filled: only the pages that primes are written to get touched.
        const auto batch = std::make_unique_for_overwrite<Number[]>(plan_.maxPrimesPerSegment());
        for (;;) {
            std::uint64_t k = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] {
                    return pool.stopped() || next_ >= pieces_ || next_ < delivered_ + slots_.size();
                });
                if (pool.stopped() || next_ >= pieces_) {
                    return;
                }
                k = next_++;
            }
            Slot& slot = slots_[k % slots_.size()];
            sievePiece(k, batch.get(), slot.primes);
            {
                const std::lock_guard lock(mutex_);
                slot.piece = k;
            }
            changed_.notify_all();
        }
    }

    void sievePiece(std::uint64_t k, Number* batch, std::vector<Number>& primes) const {
        const Number start = lower_ + k * width_;
        detail::SegmentedSieve sieve(start, upper_ - start < width_ ? upper_ : start + width_ - 1,
                                     plan_);
        primes.clear();
        while (sieve.sieveNext()) {
            primes.insert(primes.end(), batch, batch + sieve.collect(batch));
        }
    }

    Number lower_;
    Number upper_;
    detail::SievePlan plan_;
    std::uint64_t width_;
    std::uint64_t pieces_;
    unsigned threads_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t next_ = 0;      // the next piece a worker takes
    std::uint64_t delivered_ = 0; // pieces handed to the sink
};

// The numbers of words [from, to) of a segment sieved in bands (the AND of the bands'
// segments, whose byte 0 holds the 30 numbers after `first`), into `out`; returns how many.
QUORVEX_POPCOUNT_CLONES std::size_t collectInAll(std::span<const std::uint8_t* const> segments,
                                                 std::size_t from, std::size_t to, Number first,
                                                 Number* out) {
    std::size_t count = 0;
    for (std::size_t w = from; w < to; ++w) {
        std::uint64_t bits = detail::wordInAllBands(segments, w);
        for (const Number wordFirst = first + 240 * w; bits != 0; bits &= bits - 1) {
            out[count++] = wordFirst + detail::wheel::kBitValues[std::countr_zero(bits)];
        }
    }
    return count;
}

// Streams [first, upper] in pieces of `width` with `bands` threads sharing every segment,
// each crossing off its band of the sieving primes and collecting its slice of the AND of
// all the segments; the calling thread hands the slices to the sink in order. Stops (the
// caller's, or the sink's) are taken at the threads' meeting after each segment.
bool streamInBands(Number first, Number upper, std::uint64_t width, const detail::SievePlan& plan,
                   unsigned bands, const PrimeBatchSink& sink, std::stop_token stop) {
    detail::WorkerPool pool(std::move(stop));
    std::vector<const std::uint8_t*> segments(bands);
    const std::size_t sliceRoom = (plan.segmentBytes() / 8 / bands + 2) * 64;
    std::vector<std::unique_ptr<Number[]>> slices(bands);
    std::vector<std::size_t> sliceCounts(bands, 0);
    bool sinkDone = false; // by the caller, between meetings
    bool quit = false;
    std::barrier met(static_cast<std::ptrdiff_t>(bands),
                     [&]() noexcept { quit = sinkDone || pool.stopped(); });
    std::atomic<unsigned> nextBand{0};
    const std::thread::id caller = std::this_thread::get_id();
    pool.run(bands, [&] {
        const unsigned b = nextBand++;
        // Not zero-filled: only the pages that primes are written to get touched.
        slices[b] = std::make_unique_for_overwrite<Number[]>(sliceRoom);
        detail::BucketBlocks blocks; // the band's pieces in turn
        try {
            for (Number start = first; !quit;) {
                const Number end = upper - start < width ? upper : start + (width - 1);
                detail::SegmentedSieve sieve(start, end, plan, &blocks,
                                             detail::SievingBand{b, bands});
                sieve.stopWhen(pool.token()); // every band sees it, and they meet before quitting
                for (;;) {
                    // Every band has the same segments, so all see the piece end together.
                    const bool more = sieve.sieveNext();
                    segments[b] = sieve.segmentBytes().data();
                    met.arrive_and_wait();
                    if (quit || !more) {
                        break;
                    }
                    const std::size_t words = (sieve.segmentBytes().size() + 7) / 8;
                    sliceCounts[b] =
                        collectInAll(segments, words * b / bands, words * (b + 1) / bands,
                                     sieve.segmentFirst(), slices[b].get());
                    met.arrive_and_wait(); // the slices are complete; the segments free
                    for (unsigned k = 0;
                         std::this_thread::get_id() == caller && k < bands && !sinkDone; ++k) {
                        sinkDone = sliceCounts[k] > 0 &&
                                   !sink(std::span<const Number>(slices[k].get(), sliceCounts[k]));
                    }
                }
                if (end == upper) {
                    break;
                }
                start = end + 1;
            }
        } catch (...) {
            // The others must neither wait for this band nor read its segment.
            pool.stop();
            met.arrive_and_drop();
            throw;
        }
    });
    return !sinkDone && !pool.stopped();
}

} // namespace

TooManyPrimesError::TooManyPrimesError(std::uint64_t approximateCount)
    : std::runtime_error("too many primes to list: about " + std::to_string(approximateCount)),
      approximateCount_(approximateCount) {}

bool visitPrimesInRange(Number lower, Number upper, const PrimeBatchSink& sink, unsigned threads,
                        std::stop_token stop) {
    if (lower > upper) {
        return true;
    }
    if (const auto small = primesBelowWheel(lower, upper); !small.empty() && !sink(small)) {
        return false;
    }
    if (upper < kFirstWheelNumber) {
        return true;
    }
    const Number first = std::max(lower, kFirstWheelNumber);
    const detail::SievePlan plan(first, upper);
    // Pieces narrow enough to wait in memory must still be wide enough to pay for placing
    // every sieving prime anew; high up they are not, and more threads would only cost more.
    if (detail::usefulThreads(threads) > 1 &&
        plan.cheapPieceWidth() <= maxStreamPieceWidth(first)) {
        return PieceStream(first, upper, plan, threads).run(sink);
    }
    // A range too wide for its buckets goes piece by piece, each keeping its sieving primes,
    // rather than making them afresh for every segment; threads share each segment there.
    const std::uint64_t widest = detail::widestKeptWidth(upper, tuning::kMaxBucketBytes);
    const detail::SievePlan piecePlan =
        upper - first < widest ? plan : detail::SievePlan(upper - (widest - 1), upper);
    if (const unsigned bands =
            detail::bandsWorthRunning(piecePlan, upper, detail::usefulThreads(threads));
        bands > 1) {
        return streamInBands(first, upper, widest, piecePlan, bands, sink, std::move(stop));
    }
    std::unique_ptr<Number[]> batch;
    for (Number start = first;; start += widest) {
        const Number end = upper - start < widest ? upper : start + (widest - 1);
        detail::SegmentedSieve sieve(start, end, piecePlan);
        sieve.stopWhen(stop);
        if (!batch) { // the first piece has the largest segments
            // Not zero-filled: only the pages that primes are written to get touched.
            batch = std::make_unique_for_overwrite<Number[]>(sieve.maxPrimesPerSegment());
        }
        while (sieve.sieveNext()) {
            const std::size_t count = sieve.collect(batch.get());
            if (count > 0 && !sink(std::span<const Number>(batch.get(), count))) {
                return false;
            }
        }
        if (end == upper || stop.stop_requested()) {
            break;
        }
    }
    return !stop.stop_requested();
}

std::uint64_t countPrimesInRange(Number lower, Number upper, unsigned threads,
                                 ProgressObserver* progress) {
    if (lower > upper) {
        return 0;
    }
    return (lower <= 1 && upper >= 1 ? 1 : 0) +
           *detail::countRange(lower, upper, threads, {}, progress);
}

bool countsWithoutSieving(Number lower, Number upper) noexcept {
    return detail::countsThroughPi(lower, upper);
}

std::vector<Number> primesInRange(Number lower, Number upper, std::stop_token stop) {
    if (lower > upper) {
        return {};
    }
    // Refuse before allocating: the bound is safe, so a list that would fit is never refused
    // for being too long, only for exceeding the budget. Where counting exactly is quick,
    // the refusal names the exact count.
    std::uint64_t bound = detail::primeCountUpperBound(lower, upper);
    const std::uint64_t budget = listMemoryBudget() / sizeof(Number);
    if (bound > budget && upper <= tuning::kExactRefusalCountLimit &&
        countsWithoutSieving(lower, upper)) {
        const std::optional<std::uint64_t> exact = detail::countRange(lower, upper, 1, stop);
        if (!exact) {
            return {};
        }
        bound = *exact + (lower <= 1 ? 1 : 0);
    }
    if (bound > budget) {
        throw TooManyPrimesError(bound);
    }
    try {
        std::vector<Number> primes;
        primes.reserve(bound);
        adviseMappedMemory(primes.data(), bound * sizeof(Number));
        visitPrimesInRange(
            lower, upper,
            [&primes, &stop](std::span<const Number> batch) {
                primes.insert(primes.end(), batch.begin(), batch.end());
                return !stop.stop_requested();
            },
            1, stop);
        return primes;
    } catch (const std::bad_alloc&) {
        throw TooManyPrimesError(bound);
    }
}

} // namespace quorvex
