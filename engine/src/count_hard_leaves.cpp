#include "count_hard_leaves.hpp"

#include "popcount_clones.hpp"
#include "probable_prime.hpp"
#include "tuning.hpp"

#include <algorithm>
#include <bit>

namespace quorvex::detail {
namespace {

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
    // Only the primes that have leaves here get notes: none above them has leaves in any
    // segment above either, so a thread holds notes for the primes of its segment alone.
    found.left.assign(kTinyPrimeCount + 1, 0);
    found.signs.assign(kTinyPrimeCount + 1, 0);
    // Leaves p_b * m land in [low, high) for m in (x / (p_b high), x / (p_b low)].
    std::size_t b = kTinyPrimeCount + 1;
    for (; b <= std::min(piRootY, active); ++b) {
        const std::uint64_t p = primes[b];
        const std::uint64_t xp = tables.dividers[b].divide(x);
        const std::uint64_t minM = std::max(xp / high, y / p);
        const std::uint64_t maxM = std::min(xp / low, y);
        if (p >= maxM) {
            return;
        }
        segment.startCounting();
        std::int64_t signs = 0;
        for (std::uint64_t m = maxM; m > minM; --m) {
            const std::int32_t v = tables.signedLpf[m];
            if (v == 0 || static_cast<std::uint64_t>(v < 0 ? -v : v) <= p) {
                continue;
            }
            const std::uint64_t leaf = segment.countUpTo(quotient(xp, m));
            found.sum += v > 0 ? 0 - leaf : leaf;
            signs += v > 0 ? -1 : 1;
        }
        found.signs.push_back(signs);
        found.left.push_back(static_cast<std::int64_t>(segment.left()));
        segment.crossOff(p);
    }
    if (b <= piRootY) {
        return;
    }
    // Above sqrt(y) only primes m = p_l qualify, and mu(m) = -1; the easy leaves among them
    // are summed elsewhere.
    for (; b < piY && b <= active; ++b) {
        const std::uint64_t p = primes[b];
        const std::uint64_t xp = tables.dividers[b].divide(x);
        const std::uint64_t maxM = std::min({xp / low, y, xp / easyBound(p, y)});
        const std::uint64_t minM = std::max({xp / high, y / p, p});
        std::size_t l = tables.pi[maxM];
        if (p >= primes[l]) {
            return;
        }
        segment.startCounting();
        const std::size_t top = l;
        for (; primes[l] > minM; --l) {
            found.sum += segment.countUpTo(tables.dividers[l].divide(xp));
        }
        found.signs.push_back(static_cast<std::int64_t>(top - l));
        found.left.push_back(static_cast<std::int64_t>(segment.left()));
        segment.crossOff(p);
    }
}

} // namespace

SpecialLeaves::SpecialLeaves(std::uint64_t x, std::uint64_t y, const LeafTables& tables)
    : x_(x), y_(y), tables_(tables), limit_(x / y),
      segmentBits_(std::clamp<std::size_t>(
          std::bit_ceil(static_cast<std::size_t>(integerSquareRoot(limit_))),
          tuning::kPhiSegmentBitsMin, tuning::kPhiSegmentBitsMax)),
      segments_((limit_ - 1) / (2 * segmentBits_) + 1), leftBelow_(tables.primes.size(), 0) {}

void SpecialLeaves::sieveSegment(std::uint64_t k, Scratch& scratch) {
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

void SpecialLeaves::fold(const SegmentLeaves& found) {
    sum_ += found.sum;
    for (std::size_t b = 0; b < found.left.size(); ++b) {
        sum_ +=
            static_cast<std::uint64_t>(leftBelow_[b]) * static_cast<std::uint64_t>(found.signs[b]);
        leftBelow_[b] += found.left[b];
    }
    ++folded_;
}

} // namespace quorvex::detail
