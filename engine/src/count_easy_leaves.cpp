#include "count_easy_leaves.hpp"

#include "popcount_clones.hpp"
#include "probable_prime.hpp"
#include "tuning.hpp"

#include <algorithm>

namespace quorvex::detail {
namespace {

// C1's leaves of primes[b] below m's further primes: -mu(n) (pi(x / (p n)) - b + 2) over the
// squarefree n = m q ... in (minN, maxN], each further prime above primes[l] and at most y.
QUORVEX_POPCOUNT_CLONES std::uint64_t c1Products(const LeafTables& tables, std::uint64_t xp,
                                                 std::size_t b, std::size_t l, std::size_t piY,
                                                 std::uint64_t m, bool negative, std::uint64_t minN,
                                                 std::uint64_t maxN) {
    std::uint64_t sum = 0;
    const std::uint64_t limit = maxN / m;
    for (++l; l <= piY && tables.primes[l] <= limit; ++l) {
        const std::uint64_t n = m * tables.primes[l];
        // mu(n) is -mu(m); the leaf counts with -mu(n).
        if (n > minN) {
            const std::uint64_t leaf = tables.pi.atLeast7(xp / n) + 2 - b;
            sum += negative ? 0 - leaf : leaf;
        }
        sum += c1Products(tables, xp, b, l, piY, n, !negative, minN, maxN);
    }
    return sum;
}

} // namespace

EasyLeaves::EasyLeaves(const CountBounds& bounds, const LeafTables& tables,
                       std::uint64_t windowWidth)
    : bounds_(bounds), tables_(tables), tableEnd_(bounds.piLimit), piY_(tables.pi[bounds.y]),
      piXStar_(tables.pi[bounds.xStar]), piCubeRoot_(tables.pi[bounds.cubeRoot]),
      windowWidth_(windowWidth) {
    const std::uint64_t x = bounds.x;
    const std::size_t piRootZ = tables.pi[integerSquareRoot(bounds.z)];
    c1First_ = std::max<std::size_t>(kTinyPrimeCount, tables.pi[integerCubeRoot(x / bounds.z)]) + 1;
    c2First_ = std::max<std::size_t>(
                   {kTinyPrimeCount, piRootZ, tables.pi[integerCubeRoot(x / bounds.y)]}) +
               1;
    batchesFrom_ = c2First_ > c1First_ ? c2First_ - c1First_ : 0;
    const std::uint64_t batched = piCubeRoot_ >= c2First_ ? piCubeRoot_ - c2First_ + 1 : 0;
    windowsFrom_ = batchesFrom_ + (batched + tuning::kEasyLeafBatch - 1) / tuning::kEasyLeafBatch;
    if (bounds.squareRoot > tableEnd_) {
        windows_.resize((bounds.squareRoot - tableEnd_ - 1) / windowWidth_ + 1);
    }
}

std::uint64_t EasyLeaves::c1Leaves(std::size_t b) const {
    const std::uint64_t p = tables_.primes[b];
    const std::uint64_t xp = tables_.divide(bounds_.x, b);
    // m > x / p^3 keeps the leaf below p^2; m > z / p keeps p m above z.
    const std::uint64_t maxN = std::min(xp / p, bounds_.z);
    const std::uint64_t minN = std::max(xp / (p * p), bounds_.z / p);
    return minN < maxN ? c1Products(tables_, xp, b, b, piY_, 1, false, minN, maxN) : 0;
}

// The leaves of primes[b] with values in [low, high], looked up in `pi`, which counts from
// its own first number: each leaf's count goes to window.sum and its weight to
// window.weights, for the primes below the window. Values up to the table's end may be
// clustered: there, runs of q that share pi(x / (p q)) are summed at once.
QUORVEX_POPCOUNT_CLONES void EasyLeaves::windowLeaves(std::size_t b, std::uint64_t low,
                                                      std::uint64_t high, const PiTable& pi,
                                                      Window& window) const {
    const std::vector<std::uint32_t>& primes = tables_.primes;
    const std::uint64_t p = primes[b];
    const std::uint64_t xp = tables_.divide(bounds_.x, b);
    const std::uint64_t rootXp = integerSquareRoot(xp);
    // The leaf x / (p q) lies in [low, high] for q in (xp / (high + 1), xp / low].
    const std::uint64_t aboveWindow = xp / (high + 1);
    const std::uint64_t belowWindow = low == 0 ? xp : xp / low;
    std::uint64_t sum = 0;
    std::uint64_t weights = 0;
    if (b <= piXStar_) {
        // C2: q prime, p < q <= y, x / p^3 < q (a leaf below p^2), q <= x / p^2.
        const std::uint64_t minQ = std::max({xp / (p * p), p, bounds_.z / p, aboveWindow});
        const std::uint64_t maxQ = std::min({xp / p, bounds_.y, belowWindow});
        if (minQ >= maxQ) {
            return;
        }
        std::size_t l = tables_.pi[minQ] + 1;
        const std::size_t last = tables_.pi[maxQ];
        const std::size_t sparseEnd = tables_.pi[std::min(rootXp, maxQ)];
        for (; l <= sparseEnd; ++l) {
            sum += pi.atLeast7(tables_.divide(xp, l)) + 2 - b;
            ++weights;
        }
        // Above sqrt(x / p) the leaves lie below q, so below y and in the pi table: the run
        // of q sharing pi(x / (p q)) = k ends at x / (p p_k).
        while (l <= last) {
            const std::uint64_t k = pi.atLeast7(tables_.divide(xp, l));
            const std::size_t runEnd = tables_.pi[std::min(tables_.divide(xp, k), maxQ)];
            sum += (runEnd - l + 1) * (k + 2 - b);
            weights += runEnd - l + 1;
            l = runEnd + 1;
        }
    } else {
        // A: q prime, p < q <= sqrt(x / p), counted twice where x / (p q) < y.
        const std::uint64_t minQ = std::max(p, aboveWindow);
        const std::uint64_t maxQ = std::min(rootXp, belowWindow);
        if (minQ >= maxQ) {
            return;
        }
        std::size_t l = tables_.pi[minQ] + 1;
        const std::size_t once = tables_.pi[std::min(xp / bounds_.y, maxQ)];
        const std::size_t last = tables_.pi[maxQ];
        for (; l <= once; ++l) {
            sum += pi.atLeast7(tables_.divide(xp, l));
            ++weights;
        }
        for (; l <= last; ++l) {
            sum += 2 * pi.atLeast7(tables_.divide(xp, l));
            weights += 2;
        }
    }
    window.sum += sum;
    window.weights += weights;
}

void EasyLeaves::sumItem(std::uint64_t k, Scratch& scratch) {
    if (k < batchesFrom_) {
        sum_ += c1Leaves(c1First_ + k);
        return;
    }
    if (k < windowsFrom_) {
        const std::size_t first = c2First_ + (k - batchesFrom_) * tuning::kEasyLeafBatch;
        const std::size_t end =
            std::min<std::size_t>(first + tuning::kEasyLeafBatch, piCubeRoot_ + 1);
        Window window;
        for (std::size_t b = first; b < end; ++b) {
            windowLeaves(b, 0, tableEnd_, tables_.pi, window);
        }
        sum_ += window.sum;
        return;
    }
    const std::uint64_t j = k - windowsFrom_;
    const std::uint64_t low = tableEnd_ + 1 + j * windowWidth_;
    const std::uint64_t high = std::min(low + windowWidth_ - 1, bounds_.squareRoot);
    PiTable& pi = scratch.window;
    pi.assign(low, high, scratch.chunks);
    Window& window = windows_[j];
    window.primes = pi.total();
    // A leaf at or above low needs p < sqrt(x / low), and one of C2 also p^2 > low.
    const std::size_t end =
        tables_.pi[std::min(integerSquareRoot(bounds_.x / low), bounds_.cubeRoot)];
    const std::size_t c2End = std::min(end, piXStar_);
    for (std::size_t b = std::max<std::size_t>(c2First_, tables_.pi[integerSquareRoot(low)] + 1);
         b <= c2End; ++b) {
        windowLeaves(b, low, high, pi, window);
    }
    for (std::size_t b = std::max(c2First_, piXStar_ + 1); b <= end; ++b) {
        windowLeaves(b, low, high, pi, window);
    }
}

std::uint64_t EasyLeaves::sum() const noexcept {
    std::uint64_t total = sum_;
    std::uint64_t below = tables_.pi[tableEnd_]; // pi(low - 1) of the current window
    for (const Window& window : windows_) {
        total += window.sum + window.weights * below;
        below += window.primes;
    }
    return total;
}

} // namespace quorvex::detail
