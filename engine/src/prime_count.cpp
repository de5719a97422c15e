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
#include <limits>
#include <span>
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

// One segment [low, high) of the odd numbers (low odd), one bit each, for phi. Each block
// of kBlockWords words keeps its count of numbers left, so crossing off costs one decrement
// and a run of ascending queries walks the blocks once.
class OddSegment {
public:
    static constexpr std::size_t kBlockWords = 4;

    explicit OddSegment(std::size_t bits)
        : words_((bits + 63) / 64 + kBlockWords), blocks_(words_.size() / kBlockWords + 1) {}

    // Every odd number of [low, high), then the tiny odd primes crossed off.
    void reset(std::uint64_t low, std::uint64_t high, std::span<const std::uint32_t> tinyPrimes,
               std::span<std::uint64_t> tinyMultiples) {
        low_ = low;
        bits_ = static_cast<std::size_t>((high - low + 1) / 2);
        std::fill(words_.begin(), words_.end(), ~std::uint64_t{0});
        if (bits_ % 64 != 0) {
            words_[bits_ / 64] = (std::uint64_t{1} << (bits_ % 64)) - 1;
        }
        std::fill(words_.begin() + static_cast<std::ptrdiff_t>((bits_ + 63) / 64), words_.end(), 0);
        for (std::size_t k = 0; k < tinyPrimes.size(); ++k) {
            forEachMultiple(tinyPrimes[k], tinyMultiples[k], [this](std::uint64_t i) {
                words_[i / 64] &= ~(std::uint64_t{1} << (i % 64));
            });
        }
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

    // Crosses off the odd multiples of prime from `next` on, and moves `next` past the segment.
    void crossOff(std::uint64_t prime, std::uint64_t& next) {
        forEachMultiple(prime, next, [this](std::uint64_t i) {
            std::uint64_t& word = words_[i / 64];
            const std::uint64_t wasLeft = (word >> (i % 64)) & 1;
            word &= ~(std::uint64_t{1} << (i % 64));
            blocks_[i / (64 * kBlockWords)] -= static_cast<std::uint32_t>(wasLeft);
            left_ -= wasLeft;
        });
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
    template <typename Visit>
    void forEachMultiple(std::uint64_t prime, std::uint64_t& next, Visit visit) {
        std::uint64_t i = (next - low_) / 2;
        for (; i < bits_; i += prime) {
            visit(i);
        }
        next = low_ + 2 * i;
    }

    std::vector<std::uint64_t> words_;
    std::vector<std::uint32_t> blocks_;
    std::uint64_t low_ = 1;
    std::size_t bits_ = 0;
    std::uint64_t left_ = 0;
    std::size_t cursorBlock_ = 0;
    std::uint64_t cursorCount_ = 0;
};

// Walks the primes of [lower, upper] from the top down, a chunk at a time.
template <typename Visit>
void visitPrimesDescending(std::uint64_t lower, std::uint64_t upper, Visit visit) {
    std::vector<std::uint64_t> chunk;
    std::vector<std::uint64_t> batch;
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
            batch.resize(sieve.maxPrimesPerSegment());
            while (sieve.sieveNext()) {
                const std::size_t found = sieve.collect(batch.data());
                chunk.insert(chunk.end(), batch.begin(),
                             batch.begin() + static_cast<std::ptrdiff_t>(found));
            }
        }
        std::for_each(chunk.rbegin(), chunk.rend(), visit);
        if (low == lower) {
            return;
        }
        high = low - 1;
    }
}

// pi(t) for ascending t above `start`, given pi(start), by one sieve over (start, end].
class AscendingPi {
public:
    AscendingPi(std::uint64_t start, std::uint64_t end, std::uint64_t piStart)
        : sieve_(std::max<std::uint64_t>(start + 1, 7), std::max<std::uint64_t>(end, 7)),
          before_(piStart) {
        sieve_.sieveNext();
    }

    std::uint64_t operator()(std::uint64_t t) {
        while (sieve_.segmentLast() < t) {
            before_ += sieve_.count();
            sieve_.sieveNext();
        }
        return before_ + sieve_.countUpTo(t);
    }

private:
    SegmentedSieve sieve_;
    std::uint64_t before_;
};

// P2(x, y): the numbers up to x with exactly two prime factors, both above y.
std::uint64_t partialSieveP2(std::uint64_t x, std::uint64_t y, std::uint64_t piY) {
    const std::uint64_t root = integerSquareRoot(x);
    if (root <= y) {
        return 0;
    }
    const std::uint64_t piRoot = piY + sievePrimeCount(y + 1, root);
    // Sum over the primes p_b in (y, sqrt(x)] of pi(x / p_b) - (b - 1).
    std::uint64_t total = 0;
    AscendingPi pi(root, x / (y + 1), piRoot);
    visitPrimesDescending(y + 1, root, [&](std::uint64_t p) { total += pi(x / p); });
    const std::uint64_t indexSum = (piRoot * (piRoot - 1) - piY * (piY - 1)) / 2;
    return total - indexSum;
}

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

// The easy special leaves: phi(n, b - 1) for n = x / (p_b q) below easyBound, q prime in
// (p_b, y], p_b above sqrt(y). As n < p_b^2, phi(n, b - 1) = pi(n) - b + 2 (at least 1),
// and runs of q with equal pi(n) are summed at once.
std::int64_t easyLeaves(std::uint64_t x, std::uint64_t y, const LeafTables& tables) {
    const std::vector<std::uint32_t>& primes = tables.primes;
    const std::uint64_t piY = primes.size() - 1;
    std::int64_t sum = 0;
    for (std::uint64_t b = tables.pi[integerSquareRoot(y)] + 1; b < piY; ++b) {
        const std::uint64_t p = primes[b];
        const std::uint64_t xp = x / p;
        const std::uint64_t lowestQ = std::max(p, xp / easyBound(p, y));
        for (std::uint64_t l = tables.pi[std::min(lowestQ, y)] + 1; l <= piY;) {
            const std::uint64_t k = tables.pi[quotient(xp, primes[l])];
            if (k + 1 < b) {
                sum += static_cast<std::int64_t>(piY - l + 1);
                break;
            }
            const std::uint64_t last = tables.pi[std::min(quotient(xp, primes[k]), y)];
            sum += static_cast<std::int64_t>((last - l + 1) * (k + 2 - b));
            l = last + 1;
        }
    }
    return sum;
}

// The special leaves: -mu(m) phi(x / (p_b m), b - 1) over b > 6 and squarefree m <= y < p_b m
// with every factor of m above p_b, by one segmented sieve of [1, x / y] in which the
// primes are crossed off in order.
QUORVEX_POPCOUNT_CLONES std::int64_t specialLeaves(std::uint64_t x, std::uint64_t y,
                                                   const LeafTables& tables) {
    const std::vector<std::uint32_t>& primes = tables.primes;
    const std::size_t piY = primes.size() - 1;
    const std::size_t piRootY = tables.pi[integerSquareRoot(y)];
    const std::uint64_t limit = x / y;
    const std::size_t segmentBits =
        std::clamp<std::size_t>(std::bit_ceil(static_cast<std::size_t>(integerSquareRoot(limit))),
                                tuning::kPhiSegmentBitsMin, tuning::kPhiSegmentBitsMax);
    OddSegment segment(segmentBits);
    // phi[b]: the numbers below the segment not crossed off by the first b - 1 primes.
    std::vector<std::int64_t> phi(piY + 1, 0);
    // The next odd multiple of each prime to cross off, from the prime itself.
    std::vector<std::uint64_t> next(primes.begin(), primes.end());
    std::int64_t sum = 0;
    for (std::uint64_t low = 1; low <= limit; low += 2 * segmentBits) {
        const std::uint64_t high = std::min(low + 2 * segmentBits, limit + 1);
        segment.reset(low, high, std::span(primes).subspan(2, kTinyPrimeCount - 1),
                      std::span(next).subspan(2, kTinyPrimeCount - 1));
        // Leaves p_b * m land in [low, high) for m in (x / (p_b high), x / (p_b low)].
        std::size_t b = kTinyPrimeCount + 1;
        for (; b <= piRootY; ++b) {
            const std::uint64_t p = primes[b];
            const std::uint64_t minM = std::max(x / (p * high), y / p);
            const std::uint64_t maxM = std::min(x / (p * low), y);
            if (p >= maxM) {
                break;
            }
            segment.startCounting();
            const std::uint64_t xp = x / p;
            for (std::uint64_t m = maxM; m > minM; --m) {
                const std::int32_t v = tables.signedLpf[m];
                if (v == 0 || static_cast<std::uint64_t>(v < 0 ? -v : v) <= p) {
                    continue;
                }
                const std::int64_t leaf =
                    phi[b] + static_cast<std::int64_t>(segment.countUpTo(quotient(xp, m)));
                sum += v > 0 ? -leaf : leaf;
            }
            phi[b] += static_cast<std::int64_t>(segment.left());
            segment.crossOff(p, next[b]);
        }
        if (b <= piRootY) {
            continue;
        }
        // Above sqrt(y) only primes m = p_l qualify, and mu(m) = -1; the easy leaves among
        // them are summed elsewhere.
        for (; b < piY; ++b) {
            const std::uint64_t p = primes[b];
            const std::uint64_t maxM = std::min({x / (p * low), y, x / (p * easyBound(p, y))});
            const std::uint64_t minM = std::max({x / (p * high), y / p, p});
            std::size_t l = tables.pi[maxM];
            if (p >= primes[l]) {
                break;
            }
            segment.startCounting();
            const std::uint64_t xp = x / p;
            for (; primes[l] > minM; --l) {
                sum +=
                    phi[b] + static_cast<std::int64_t>(segment.countUpTo(quotient(xp, primes[l])));
            }
            phi[b] += static_cast<std::int64_t>(segment.left());
            segment.crossOff(p, next[b]);
        }
    }
    return sum;
}

// Counts [lower, upper] (lower >= 7) in pieces that `threads` threads take in turn, so that a
// thread slowed by other work on the machine holds up no one.
std::uint64_t parallelSieveCount(std::uint64_t lower, std::uint64_t upper, unsigned threads) {
    const SievePlan plan(lower, upper);
    const std::uint64_t width =
        plan.pieceWidth(tuning::kCountPieceSegments * plan.segmentNumbers(), ~std::uint64_t{0});
    const std::uint64_t pieces = (upper - lower) / width + 1;
    std::atomic<std::uint64_t> nextPiece{0};
    std::atomic<std::uint64_t> total{0};
    auto work = [&] {
        std::uint64_t found = 0;
        for (std::uint64_t k = nextPiece++; k < pieces; k = nextPiece++) {
            const std::uint64_t start = lower + k * width;
            SegmentedSieve sieve(start, upper - start < width ? upper : start + width - 1, plan);
            while (sieve.sieveNext()) {
                found += sieve.count();
            }
        }
        total += found;
    };
    {
        std::vector<std::jthread> helpers;
        for (unsigned i = 1; i < std::min<std::uint64_t>(threads, pieces); ++i) {
            helpers.emplace_back(work);
        }
        work();
    }
    return total;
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

std::uint64_t primePi(std::uint64_t x) {
    if (x < tuning::kCombinatorialFrom) {
        return sievePrimeCount(2, x);
    }
    // y at least 13^2 so that the special leaves start above the tiny primes.
    const std::uint64_t y = std::clamp(
        static_cast<std::uint64_t>(tuning::kLeafAlpha * static_cast<double>(integerCubeRoot(x))),
        std::uint64_t{kMinLeafBound}, integerSquareRoot(x));
    const LeafTables tables(static_cast<std::uint32_t>(y));
    const std::uint64_t piY = tables.primes.size() - 1;
    const std::int64_t phi =
        ordinaryLeaves(x, y, tables) + specialLeaves(x, y, tables) + easyLeaves(x, y, tables);
    return static_cast<std::uint64_t>(phi) + piY - 1 - partialSieveP2(x, y, piY);
}

bool countsCombinatorially(std::uint64_t lower, std::uint64_t upper) noexcept {
    if (upper < tuning::kCombinatorialFrom || upper > tuning::kMaxCombinatorialCount) {
        return false;
    }
    const double cost = std::pow(static_cast<double>(upper), 2.0 / 3.0);
    return static_cast<double>(upper - lower) > tuning::kCombinatorialWidthFactor * cost;
}

std::uint64_t countPrimes(std::uint64_t lower, std::uint64_t upper, unsigned threads) {
    if (lower > upper) {
        return 0;
    }
    if (countsCombinatorially(lower, upper)) {
        if (lower <= 2) {
            return primePi(upper);
        }
        if (threads < 2) {
            return primePi(upper) - primePi(lower - 1);
        }
        std::uint64_t below = 0;
        std::uint64_t atOrBelowUpper = 0;
        {
            const std::jthread other([&below, lower] { below = primePi(lower - 1); });
            atOrBelowUpper = primePi(upper);
        }
        return atOrBelowUpper - below;
    }
    if (threads < 2 || upper < 7) {
        return sievePrimeCount(lower, upper);
    }
    const std::uint64_t wheelStart = std::max<std::uint64_t>(lower, 7);
    return sievePrimeCount(lower, std::min<std::uint64_t>(upper, 6)) +
           parallelSieveCount(wheelStart, upper, threads);
}

} // namespace quorvex::detail
