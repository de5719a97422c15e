#include "prime_count.hpp"

#include "popcount_clones.hpp"
#include "probable_prime.hpp"
#include "segmented_sieve.hpp"
#include "tuning.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace quorvex::detail {
namespace {

// The first kTinyPrimeCount primes are handled by a table of phi over their primorial.
constexpr std::uint32_t kTinyPrimeCount = 6;
constexpr std::array<std::uint32_t, kTinyPrimeCount> kTinyPrimes{2, 3, 5, 7, 11, 13};
constexpr std::uint32_t kPrimorial = 2 * 3 * 5 * 7 * 11 * 13;
constexpr std::uint32_t kPrimorialTotient = 1 * 2 * 4 * 6 * 10 * 12;
constexpr std::uint32_t kMinLeafBound = 17 * 17;

// kTinyPhi[r]: how many of 0 .. r have no factor among the tiny primes.
struct TinyPhiTable {
    std::array<std::uint16_t, kPrimorial> counts{};
    constexpr TinyPhiTable() {
        std::uint16_t running = 0;
        for (std::uint32_t r = 0; r < kPrimorial; ++r) {
            bool coprime = true;
            for (const std::uint32_t p : kTinyPrimes) {
                coprime = coprime && r % p != 0;
            }
            running = static_cast<std::uint16_t>(running + (coprime ? 1 : 0));
            counts[r] = running;
        }
    }
};
constexpr TinyPhiTable kTinyPhi;

// phi(v, 6): the numbers 1 .. v with no factor among the tiny primes.
std::uint64_t tinyPhi(std::uint64_t v) {
    return v / kPrimorial * kPrimorialTotient + kTinyPhi.counts[v % kPrimorial];
}

std::uint64_t integerCubeRoot(std::uint64_t x) {
    auto root = static_cast<std::uint64_t>(std::cbrt(static_cast<double>(x)));
    while (root > 0 && root * root * root > x) {
        --root;
    }
    while ((root + 1) * (root + 1) * (root + 1) <= x) {
        ++root;
    }
    return root;
}

// The primes up to y (primes[0] is a placeholder so that primes[b] is the b-th prime), pi(n)
// for every n <= y and, for every m <= y, mu(m) * lpf(m): 0 when m has a square factor,
// +max for m = 1.
struct LeafTables {
    std::vector<std::uint32_t> primes;
    std::vector<std::uint32_t> pi;
    std::vector<std::int32_t> signedLpf;

    explicit LeafTables(std::uint32_t y) : primes{0}, pi(y + 1, 0), signedLpf(y + 1, 1) {
        std::vector<std::uint32_t> lpf(y + 1, 0);
        for (std::uint32_t p = 2; p <= y; ++p) {
            if (lpf[p] != 0) {
                continue;
            }
            primes.push_back(p);
            for (std::uint32_t m = p; m <= y; m += p) {
                if (lpf[m] == 0) {
                    lpf[m] = p;
                }
                signedLpf[m] = -signedLpf[m];
            }
            const std::uint64_t square = std::uint64_t{p} * p;
            for (std::uint64_t m = square; m <= y; m += square) {
                signedLpf[m] = 0;
            }
        }
        signedLpf[1] = std::numeric_limits<std::int32_t>::max();
        for (std::uint32_t m = 2; m <= y; ++m) {
            signedLpf[m] *= static_cast<std::int32_t>(lpf[m]);
            pi[m] = pi[m - 1] + (lpf[m] == m ? 1 : 0);
        }
    }
};

// The odd numbers free of the tiny odd primes repeat with a period of 15015 odd numbers. Bit j
// is set when 2j + 1 is free of them (the primes themselves are not); the bits go on past
// one period so that the 64 from any position within it can be read at once.
constexpr std::uint32_t kOddPeriod = kPrimorial / 2;
struct OddPattern {
    std::array<std::uint64_t, kOddPeriod / 64 + 2> words{};
    constexpr OddPattern() {
        for (std::uint32_t j = 0; j < words.size() * 64; ++j) {
            bool free = true;
            for (std::size_t k = 1; k < kTinyPrimeCount; ++k) {
                free = free && (2 * j + 1) % kTinyPrimes[k] != 0;
            }
            words[j / 64] |= std::uint64_t{free ? 1U : 0U} << (j % 64);
        }
    }

    // The 64 bits from bit q on, q below kOddPeriod.
    std::uint64_t from(std::uint32_t q) const noexcept {
        const std::uint32_t shift = q % 64;
        const std::uint64_t low = words[q / 64] >> shift;
        return shift == 0 ? low : low | words[q / 64 + 1] << (64 - shift);
    }
};
constexpr OddPattern kOddPattern;

// The first odd multiple of the odd prime p at or above both low and p itself.
std::uint64_t firstOddMultiple(std::uint64_t p, std::uint64_t low) {
    if (low <= p) {
        return p;
    }
    const std::uint64_t multiple = (low + p - 1) / p * p;
    return multiple % 2 == 0 ? multiple + p : multiple;
}

// One segment [low, high) of the odd numbers (low odd), one bit each, for phi. Each block
// of kBlockWords words keeps its count of numbers left, so crossing off costs one decrement
// and a run of ascending queries walks the blocks once.
class OddSegment {
public:
    static constexpr std::size_t kBlockWords = 4;

    explicit OddSegment(std::size_t bits)
        : words_((bits + 63) / 64 + kBlockWords), blocks_(words_.size() / kBlockWords + 1) {}

    // The odd numbers of [low, high) free of the tiny primes, copied from their pattern.
    void reset(std::uint64_t low, std::uint64_t high) {
        low_ = low;
        bits_ = static_cast<std::size_t>((high - low + 1) / 2);
        const std::size_t used = (bits_ + 63) / 64;
        auto q = static_cast<std::uint32_t>((low - 1) / 2 % kOddPeriod);
        for (std::size_t w = 0; w < used; ++w) {
            words_[w] = kOddPattern.from(q);
            q += 64;
            q -= q >= kOddPeriod ? kOddPeriod : 0;
        }
        if (bits_ % 64 != 0) {
            words_[bits_ / 64] &= (std::uint64_t{1} << (bits_ % 64)) - 1;
        }
        std::fill(words_.begin() + static_cast<std::ptrdiff_t>(used), words_.end(), 0);
        left_ = 0;
        for (std::size_t k = 0; k < blocks_.size(); ++k) {
            std::uint32_t inBlock = 0;
            for (std::size_t w = k * kBlockWords; w < (k + 1) * kBlockWords && w < words_.size();
                 ++w) {
                inBlock += static_cast<std::uint32_t>(std::popcount(words_[w]));
            }
            blocks_[k] = inBlock;
            left_ += inBlock;
        }
    }

    // The numbers of the segment not crossed off.
    std::uint64_t left() const noexcept { return left_; }

    // Crosses off the odd multiples of prime, the prime itself included.
    void crossOff(std::uint64_t prime) {
        // In locals, which the stores to the words cannot alias.
        const std::size_t bits = bits_;
        std::uint64_t crossed = 0;
        for (std::uint64_t i = (firstOddMultiple(prime, low_) - low_) / 2; i < bits; i += prime) {
            std::uint64_t& word = words_[i / 64];
            const std::uint64_t wasLeft = (word >> (i % 64)) & 1;
            word &= ~(std::uint64_t{1} << (i % 64));
            blocks_[i / (64 * kBlockWords)] -= static_cast<std::uint32_t>(wasLeft);
            crossed += wasLeft;
        }
        left_ -= crossed;
    }

    // Starts a run of countUpTo calls with ascending arguments.
    void startCounting() noexcept {
        cursorBlock_ = 0;
        cursorCount_ = 0;
    }

    // The numbers of the segment up to n (n >= low, not below the previous call's) not
    // crossed off; inlined so that it takes on its caller's instruction set.
    [[gnu::always_inline]] std::uint64_t countUpTo(std::uint64_t n) noexcept {
        const std::size_t bit = static_cast<std::size_t>((n - low_) / 2);
        const std::size_t block = bit / (64 * kBlockWords);
        for (; cursorBlock_ < block; ++cursorBlock_) {
            cursorCount_ += blocks_[cursorBlock_];
        }
        std::uint64_t total = cursorCount_;
        const std::size_t word = bit / 64;
        for (std::size_t w = block * kBlockWords; w < word; ++w) {
            total += static_cast<std::uint64_t>(std::popcount(words_[w]));
        }
        return total + static_cast<std::uint64_t>(
                           std::popcount(words_[word] & (~std::uint64_t{0} >> (63 - bit % 64))));
    }

private:
    std::vector<std::uint64_t> words_;
    std::vector<std::uint32_t> blocks_;
    std::uint64_t low_ = 1;
    std::size_t bits_ = 0;
    std::uint64_t left_ = 0;
    std::size_t cursorBlock_ = 0;
    std::uint64_t cursorCount_ = 0;
};

// Runs one piece of work on several threads at once, the calling thread among them. The
// work's loops ask stopped() between their items, which turns true once the caller's token
// asks for a stop or an item has thrown; the first exception is rethrown once every thread
// has ended.
class Crew {
public:
    explicit Crew(std::stop_token stop) : stop_(std::move(stop)) {}

    bool stopped() const noexcept {
        return failed_.load(std::memory_order_relaxed) || stop_.stop_requested();
    }

    template <typename Work>
    void run(unsigned threads, const Work& work) {
        {
            std::vector<std::jthread> helpers;
            for (unsigned i = 1; i < threads; ++i) {
                helpers.emplace_back([this, &work] { guard(work); });
            }
            guard(work);
        }
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

private:
    template <typename Work>
    void guard(const Work& work) noexcept {
        try {
            work();
        } catch (...) {
            const std::lock_guard lock(mutex_);
            if (!failure_) {
                failure_ = std::current_exception();
            }
            failed_ = true;
        }
    }

    std::stop_token stop_;
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::exception_ptr failure_;
};

// Hands the items 0 .. count - 1 to whichever thread asks next, so that a thread slowed by
// other work on the machine holds up no one.
class ItemQueue {
public:
    explicit ItemQueue(std::uint64_t count) : count_(count) {}

    template <typename Visit>
    void drain(const Crew& crew, Visit visit) {
        for (std::uint64_t k = next_++; k < count_ && !crew.stopped(); k = next_++) {
            visit(k);
        }
    }

private:
    std::uint64_t count_;
    std::atomic<std::uint64_t> next_{0};
};

// Walks the primes of [lower, upper] from the top down, a chunk at a time.
template <typename Visit>
void visitPrimesDescending(std::uint64_t lower, std::uint64_t upper, Visit visit) {
    std::vector<std::uint64_t> chunk;
    // Not zero-filled: only the pages that primes are written to get touched.
    std::unique_ptr<std::uint64_t[]> batch;
    std::size_t batchSize = 0;
    for (std::uint64_t high = upper; high >= lower;) {
        const std::uint64_t low =
            high - lower < tuning::kDescendingChunk ? lower : high - tuning::kDescendingChunk + 1;
        chunk.clear();
        for (const std::uint64_t p : {2, 3, 5}) {
            if (p >= low && p <= high) {
                chunk.push_back(p);
            }
        }
        if (high >= 7) {
            SegmentedSieve sieve(std::max<std::uint64_t>(low, 7), high);
            if (sieve.maxPrimesPerSegment() > batchSize) {
                batchSize = sieve.maxPrimesPerSegment();
                batch = std::make_unique_for_overwrite<std::uint64_t[]>(batchSize);
            }
            while (sieve.sieveNext()) {
                chunk.insert(chunk.end(), batch.get(), batch.get() + sieve.collect(batch.get()));
            }
        }
        std::for_each(chunk.rbegin(), chunk.rend(), visit);
        if (low == lower) {
            return;
        }
        high = low - 1;
    }
}

// P2(x, y): the numbers up to x with exactly two prime factors, both above y, as the sum
// over the primes p_b in (y, sqrt(x)] of pi(x / p_b) - (b - 1). The quotients x / p_b lie in
// [sqrt(x), x / y]; that range is cut into pieces that threads sieve on their own, each
// counting pi(x / p_b) from its own start. Folding the pieces in order adds what lies below.
class PartialSieveP2 {
public:
    PartialSieveP2(std::uint64_t x, std::uint64_t y, std::uint64_t piY)
        : x_(x), y_(y), piY_(piY), root_(integerSquareRoot(x)), last_(std::max(x / (y + 1), root_)),
          // countUpTo needs every prime sieved: never the plan that tests survivors.
          plan_(SievePlan::Way{integerSquareRoot(last_), false}),
          width_(std::clamp((last_ - root_) / tuning::kP2MinPieces + 1, tuning::kP2MinPieceWidth,
                            plan_.pieceWidth(plan_.segmentNumbers(), tuning::kCountPieceSegments *
                                                                         plan_.segmentNumbers()))),
          pieces_((last_ - root_) / width_ + 1) {}

    std::uint64_t pieceCount() const noexcept { return pieces_.size(); }

    void sievePiece(std::uint64_t k) {
        Piece& piece = pieces_[k];
        const std::uint64_t low = root_ + k * width_;
        const std::uint64_t high = last_ - low < width_ ? last_ : low + width_ - 1;
        // The primes p whose quotient x / p lies in [low, high], walked from the top down.
        const std::uint64_t pLow = std::max(y_ + 1, x_ / (high + 1) + 1);
        const std::uint64_t pHigh = std::min(root_, x_ / low);
        SegmentedSieve sieve(low, high, plan_);
        sieve.sieveNext();
        std::uint64_t below = 0; // the primes of the piece before the current segment
        if (pLow <= pHigh) {
            visitPrimesDescending(pLow, pHigh, [&](std::uint64_t p) {
                const std::uint64_t quotient = x_ / p;
                while (sieve.segmentLast() < quotient) {
                    below += sieve.count();
                    sieve.sieveNext();
                }
                piece.sum += below + sieve.countUpTo(quotient);
                ++piece.quotients;
                piece.holdsRoot = piece.holdsRoot || p == root_;
            });
        }
        do {
            below += sieve.count();
        } while (sieve.sieveNext());
        piece.primes = below;
    }

    // Once every piece is sieved.
    std::uint64_t sum() const {
        std::uint64_t primesAbove = 0; // pi(x / p_b) - pi(sqrt(x) - 1) summed over all b
        std::uint64_t before = 0;      // the primes of [sqrt(x), low) of the current piece
        std::uint64_t piRoot = piY_;
        bool rootIsPrime = false;
        for (const Piece& piece : pieces_) {
            primesAbove += piece.sum + piece.quotients * before;
            before += piece.primes;
            piRoot += piece.quotients;
            rootIsPrime = rootIsPrime || piece.holdsRoot;
        }
        const std::uint64_t piBelowRoot = piRoot - (rootIsPrime ? 1 : 0);
        const std::uint64_t indexSum = (piRoot * (piRoot - 1) - piY_ * (piY_ - 1)) / 2;
        return primesAbove + (piRoot - piY_) * piBelowRoot - indexSum;
    }

private:
    struct Piece {
        std::uint64_t sum = 0;       // pi(x / p) - pi(low - 1) over the piece's primes p
        std::uint64_t quotients = 0; // how many primes p that is
        std::uint64_t primes = 0;    // the primes of [low, high]
        bool holdsRoot = false;      // whether sqrt(x) is one of those p
    };

    std::uint64_t x_;
    std::uint64_t y_;
    std::uint64_t piY_;
    std::uint64_t root_;
    std::uint64_t last_;
    SievePlan plan_;
    std::uint64_t width_;
    std::vector<Piece> pieces_;
};

// The ordinary leaves: mu(n) phi(x / n, 6) over squarefree n <= y free of the tiny primes.
std::int64_t ordinaryLeaves(std::uint64_t x, std::uint64_t y, const LeafTables& tables) {
    std::int64_t sum = 0;
    for (std::uint64_t n = 1; n <= y; ++n) {
        const std::int32_t v = tables.signedLpf[n];
        if (v > static_cast<std::int32_t>(kTinyPrimes.back())) {
            sum += static_cast<std::int64_t>(tinyPhi(x / n));
        } else if (v < -static_cast<std::int32_t>(kTinyPrimes.back())) {
            sum -= static_cast<std::int64_t>(tinyPhi(x / n));
        }
    }
    return sum;
}

// floor(n / d): a 32-bit division when n fits, several times faster than a 64-bit one.
std::uint64_t quotient(std::uint64_t n, std::uint64_t d) {
    if (n <= std::numeric_limits<std::uint32_t>::max()) {
        return static_cast<std::uint32_t>(n) / static_cast<std::uint32_t>(d);
    }
    return n / d;
}

// Leaves x / (p q) below this (p < q primes) are easy: phi of them follows from pi.
std::uint64_t easyBound(std::uint64_t p, std::uint64_t y) {
    return std::min(y + 1, p * p);
}

// The easy special leaves of the primes p_b, b in [first, end): phi(n, b - 1) for
// n = x / (p_b q) below easyBound, q prime in (p_b, y], p_b above sqrt(y). As n < p_b^2,
// phi(n, b - 1) = pi(n) - b + 2 (at least 1), and runs of q with equal pi(n) are summed at once.
std::int64_t easyLeaves(std::uint64_t x, std::uint64_t y, const LeafTables& tables,
                        std::uint64_t first, std::uint64_t end) {
    const std::vector<std::uint32_t>& primes = tables.primes;
    const std::uint64_t piY = primes.size() - 1;
    std::int64_t sum = 0;
    for (std::uint64_t b = first; b < end; ++b) {
        const std::uint64_t p = primes[b];
        const std::uint64_t xp = x / p;
        const std::uint64_t lowestQ = std::max(p, xp / easyBound(p, y));
        for (std::uint64_t l = tables.pi[std::min(lowestQ, y)] + 1; l <= piY;) {
            const std::uint64_t k = tables.pi[quotient(xp, primes[l])];
            if (k + 1 < b) {
                sum += static_cast<std::int64_t>(piY - l + 1);
                break;
            }
            // The run of q sharing this pi(n) ends at x / (p_b p_k); a division finds that end
            // only when the next q is in the run.
            const std::uint64_t last = l < piY && std::uint64_t{primes[k]} * primes[l + 1] <= xp
                                           ? tables.pi[std::min(quotient(xp, primes[k]), y)]
                                           : l;
            sum += static_cast<std::int64_t>((last - l + 1) * (k + 2 - b));
            l = last + 1;
        }
    }
    return sum;
}

// The easy leaves in batches of primes that threads take in turn.
class EasyLeaves {
public:
    EasyLeaves(std::uint64_t x, std::uint64_t y, const LeafTables& tables)
        : x_(x), y_(y), tables_(tables), first_(tables.pi[integerSquareRoot(y)] + 1),
          end_(std::max<std::uint64_t>(tables.primes.size() - 1, first_)) {}

    std::uint64_t batchCount() const noexcept {
        return (end_ - first_ + tuning::kEasyLeafBatch - 1) / tuning::kEasyLeafBatch;
    }

    void sumBatch(std::uint64_t k) {
        const std::uint64_t first = first_ + k * tuning::kEasyLeafBatch;
        sum_ += easyLeaves(x_, y_, tables_, first, std::min(first + tuning::kEasyLeafBatch, end_));
    }

    // Once every batch is summed.
    std::int64_t sum() const noexcept { return sum_; }

private:
    std::uint64_t x_;
    std::uint64_t y_;
    const LeafTables& tables_;
    std::uint64_t first_;
    std::uint64_t end_;
    std::atomic<std::int64_t> sum_{0};
};

// What one segment of the special-leaf sieve yields, counted as if nothing lay below it.
struct SegmentLeaves {
    std::int64_t sum = 0;
    std::vector<std::int64_t> left;  // left[b]: the numbers the first b - 1 primes leave
    std::vector<std::int64_t> signs; // signs[b]: the leaves of p_b, each with its sign
};

// The special leaves -mu(m) phi(x / (p_b m), b - 1) that land in the segment [low, high) of
// the odd numbers: b > 6 and squarefree m <= y < p_b m with every factor of m above p_b. The
// primes are crossed off in order.
QUORVEX_POPCOUNT_CLONES void sieveLeafSegment(std::uint64_t x, std::uint64_t y,
                                              const LeafTables& tables, std::uint64_t low,
                                              std::uint64_t high, std::size_t active,
                                              OddSegment& segment, SegmentLeaves& found) {
    const std::vector<std::uint32_t>& primes = tables.primes;
    const std::size_t piY = primes.size() - 1;
    const std::size_t piRootY = tables.pi[integerSquareRoot(y)];
    segment.reset(low, high);
    found.sum = 0;
    found.left.assign(active + 1, 0);
    found.signs.assign(active + 1, 0);
    // Leaves p_b * m land in [low, high) for m in (x / (p_b high), x / (p_b low)].
    std::size_t b = kTinyPrimeCount + 1;
    for (; b <= std::min(piRootY, active); ++b) {
        const std::uint64_t p = primes[b];
        const std::uint64_t minM = std::max(x / (p * high), y / p);
        const std::uint64_t maxM = std::min(x / (p * low), y);
        if (p >= maxM) {
            return;
        }
        segment.startCounting();
        const std::uint64_t xp = x / p;
        for (std::uint64_t m = maxM; m > minM; --m) {
            const std::int32_t v = tables.signedLpf[m];
            if (v == 0 || static_cast<std::uint64_t>(v < 0 ? -v : v) <= p) {
                continue;
            }
            const auto leaf = static_cast<std::int64_t>(segment.countUpTo(quotient(xp, m)));
            found.sum += v > 0 ? -leaf : leaf;
            found.signs[b] += v > 0 ? -1 : 1;
        }
        found.left[b] = static_cast<std::int64_t>(segment.left());
        segment.crossOff(p);
    }
    if (b <= piRootY) {
        return;
    }
    // Above sqrt(y) only primes m = p_l qualify, and mu(m) = -1; the easy leaves among them
    // are summed elsewhere.
    for (; b < piY && b <= active; ++b) {
        const std::uint64_t p = primes[b];
        const std::uint64_t maxM = std::min({x / (p * low), y, x / (p * easyBound(p, y))});
        const std::uint64_t minM = std::max({x / (p * high), y / p, p});
        std::size_t l = tables.pi[maxM];
        if (p >= primes[l]) {
            return;
        }
        segment.startCounting();
        const std::uint64_t xp = x / p;
        const std::size_t top = l;
        for (; primes[l] > minM; --l) {
            found.sum += static_cast<std::int64_t>(segment.countUpTo(quotient(xp, primes[l])));
        }
        found.signs[b] = static_cast<std::int64_t>(top - l);
        found.left[b] = static_cast<std::int64_t>(segment.left());
        segment.crossOff(p);
    }
}

// The special leaves by a segmented sieve of the odd numbers of [1, x / y] in which the
// primes are crossed off in order. Threads sieve the segments on their own, each counting
// its leaves as if nothing lay below it; folding the segments in order then gives each leaf
// of p_b what the first b - 1 primes left below its segment.
class SpecialLeaves {
public:
    SpecialLeaves(std::uint64_t x, std::uint64_t y, const LeafTables& tables)
        : x_(x), y_(y), tables_(tables), limit_(x / y),
          segmentBits_(std::clamp<std::size_t>(
              std::bit_ceil(static_cast<std::size_t>(integerSquareRoot(limit_))),
              tuning::kPhiSegmentBitsMin, tuning::kPhiSegmentBitsMax)),
          segments_((limit_ - 1) / (2 * segmentBits_) + 1), leftBelow_(tables.primes.size(), 0) {}

    std::uint64_t segmentCount() const noexcept { return segments_; }

    // What one thread sieves with.
    class Scratch {
    public:
        explicit Scratch(const SpecialLeaves& leaves) : segment_(leaves.segmentBits_) {}

    private:
        friend class SpecialLeaves;
        OddSegment segment_;
        SegmentLeaves found_;
    };

    void sieveSegment(std::uint64_t k, Scratch& scratch) {
        const std::uint64_t low = 1 + k * 2 * segmentBits_;
        const std::uint64_t high = std::min(low + 2 * segmentBits_, limit_ + 1);
        // Primes above sqrt(x / low) have no leaves here nor in any segment above.
        const std::size_t active = tables_.pi[std::min(y_, integerSquareRoot(x_ / low))];
        sieveLeafSegment(x_, y_, tables_, low, high, active, scratch.segment_, scratch.found_);
        const std::lock_guard lock(mutex_);
        if (k != folded_) {
            waiting_.emplace(k, scratch.found_);
            return;
        }
        fold(scratch.found_);
        for (auto it = waiting_.begin(); it != waiting_.end() && it->first == folded_;
             it = waiting_.erase(it)) {
            fold(it->second);
        }
    }

    // Once every segment is sieved.
    std::int64_t sum() const noexcept { return sum_; }

private:
    void fold(const SegmentLeaves& found) {
        sum_ += found.sum;
        for (std::size_t b = 0; b < found.left.size(); ++b) {
            sum_ += leftBelow_[b] * found.signs[b];
            leftBelow_[b] += found.left[b];
        }
        ++folded_;
    }

    std::uint64_t x_;
    std::uint64_t y_;
    const LeafTables& tables_;
    std::uint64_t limit_;
    std::size_t segmentBits_;
    std::uint64_t segments_;
    std::mutex mutex_;
    std::uint64_t folded_ = 0; // the segments folded in so far
    // Segments sieved before one below them wait here.
    std::map<std::uint64_t, SegmentLeaves> waiting_;
    std::vector<std::int64_t> leftBelow_; // per b, what the segments folded in left
    std::int64_t sum_ = 0;
};

// Counts [lower, upper] (lower >= 7) in pieces that `threads` threads take in turn.
std::optional<std::uint64_t> parallelSieveCount(std::uint64_t lower, std::uint64_t upper,
                                                unsigned threads, std::stop_token stop) {
    const SievePlan plan(lower, upper);
    const std::uint64_t width =
        plan.pieceWidth(tuning::kCountPieceSegments * plan.segmentNumbers(), ~std::uint64_t{0});
    const std::uint64_t pieces = (upper - lower) / width + 1;
    ItemQueue queue(pieces);
    std::atomic<std::uint64_t> total{0};
    Crew crew(stop);
    crew.run(static_cast<unsigned>(std::min<std::uint64_t>(threads, pieces)), [&] {
        std::uint64_t found = 0;
        queue.drain(crew, [&](std::uint64_t k) {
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

// pi(x) by the combinatorial method on `threads` threads; none once `stop` is requested.
std::optional<std::uint64_t> countPrimesUpTo(std::uint64_t x, unsigned threads,
                                             std::stop_token stop) {
    if (x < tuning::kCombinatorialFrom) {
        return sievePrimeCount(2, x);
    }
    // y at least 13^2 so that the special leaves start above the tiny primes.
    const std::uint64_t y = std::clamp(
        static_cast<std::uint64_t>(tuning::kLeafAlpha * static_cast<double>(integerCubeRoot(x))),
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
    Crew crew(stop);
    crew.run(static_cast<unsigned>(std::min<std::uint64_t>(threads, items)), [&] {
        std::optional<SpecialLeaves::Scratch> scratch;
        queue.drain(crew, [&](std::uint64_t k) {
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
    const std::int64_t phi = ordinaryLeaves(x, y, tables) + special.sum() + easy.sum();
    return static_cast<std::uint64_t>(phi) + piY - 1 - p2.sum();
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
    if (upper < tuning::kCombinatorialFrom || upper > tuning::kMaxCombinatorialCount) {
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
