#include "count_hard_leaves.hpp"

#include "popcount_clones.hpp"
#include "probable_prime.hpp"
#include "tuning.hpp"

#include <algorithm>
#include <bit>

namespace quorvex::detail {
namespace {

struct LeafPrimes {
    const CountBounds& bounds;
    const LeafTables& tables;
    std::size_t piRootZ;
    const std::vector<std::uint64_t>& quotients;
    const std::vector<std::uint64_t>& cubeQuotients;
};

// The hard leaves that land in the segment [low, high) of the odd numbers, for the primes
// p_b, 6 < b <= active, crossed off in order.
QUORVEX_POPCOUNT_CLONES void sieveLeafSegment(const LeafPrimes& leaves, std::uint64_t low,
                                              std::uint64_t high, std::size_t active,
                                              OddSegment& segment, SegmentLeaves& found) {
    const LeafTables& tables = leaves.tables;
    const std::vector<std::uint32_t>& primes = tables.primes;
    const std::uint64_t y = leaves.bounds.y;
    const std::uint64_t z = leaves.bounds.z;
    segment.reset(low, high);
    found.sum = 0;
    // Only the primes that have leaves here get notes: none above them has leaves in any
    // segment above either, so a thread holds notes for the primes of its segment alone.
    found.left.assign(kTinyPrimeCount + 1, 0);
    found.signs.assign(kTinyPrimeCount + 1, 0);
    // Leaves p_b * m land in [low, high) for m in (x / (p_b high), x / (p_b low)].
    std::size_t b = kTinyPrimeCount + 1;
    for (; b <= std::min(leaves.piRootZ, active); ++b) {
        const std::uint64_t p = primes[b];
        const std::uint64_t xp = leaves.quotients[b];
        const std::uint64_t minM = std::max(xp / high, z / p);
        const std::uint64_t maxM = std::min({xp / low, leaves.cubeQuotients[b], z});
        if (p >= maxM) {
            return;
        }
        segment.startCounting();
        std::int64_t signs = 0;
        const FactorTable& factors = tables.factors;
        const std::uint64_t lowest = FactorTable::indexAbove(minM);
        for (std::uint64_t i = FactorTable::indexAbove(maxM); i > lowest;) {
            const std::uint32_t entry = factors.entry(--i);
            if (p >= entry) {
                continue;
            }
            const std::uint64_t leaf = segment.countUpTo(xp / FactorTable::number(i));
            // An odd entry is mu(m) = -1, and the leaf counts with -mu(m).
            const bool plus = (entry & 1) != 0;
            found.sum += plus ? leaf : 0 - leaf;
            signs += plus ? 1 : -1;
        }
        found.signs.push_back(signs);
        found.left.push_back(static_cast<std::int64_t>(segment.left()));
        segment.crossOff(p);
    }
    if (b <= leaves.piRootZ) {
        return;
    }
    // Above sqrt(z) only primes m = p_l qualify, and mu(m) = -1.
    for (; b <= active; ++b) {
        const std::uint64_t p = primes[b];
        const std::uint64_t xp = leaves.quotients[b];
        const std::uint64_t maxM = std::min({xp / low, leaves.cubeQuotients[b], y});
        const std::uint64_t minM = std::max(xp / high, p);
        std::size_t l = tables.pi[maxM];
        if (p >= primes[l]) {
            return;
        }
        segment.startCounting();
        const std::size_t top = l;
        for (; primes[l] > minM; --l) {
            found.sum += segment.countUpTo(tables.divide(xp, l));
        }
        found.signs.push_back(static_cast<std::int64_t>(top - l));
        found.left.push_back(static_cast<std::int64_t>(segment.left()));
        segment.crossOff(p);
    }
}

} // namespace

SpecialLeaves::SpecialLeaves(const CountBounds& bounds, const LeafTables& tables)
    : bounds_(bounds), tables_(tables), piRootZ_(tables.pi[integerSquareRoot(bounds.z)]),
      piXStar_(tables.pi[bounds.xStar]), limit_(bounds.x / bounds.z),
      segmentBits_(std::clamp<std::size_t>(
          std::bit_ceil(static_cast<std::size_t>(integerSquareRoot(limit_))),
          tuning::kPhiSegmentBitsMin, tuning::kPhiSegmentBitsMax)),
      segments_((limit_ - 1) / (2 * segmentBits_) + 1), leftBelow_(piXStar_ + 1, 0) {
    quotients_.resize(piXStar_ + 1);
    cubeQuotients_.resize(piXStar_ + 1);
    for (std::size_t b = kTinyPrimeCount + 1; b <= piXStar_; ++b) {
        const std::uint64_t p = tables.primes[b];
        quotients_[b] = tables.divide(bounds.x, b);
        cubeQuotients_[b] = quotients_[b] / p / p;
    }
}

void SpecialLeaves::sieveSegment(std::uint64_t k, Scratch& scratch) {
    const std::uint64_t low = 1 + k * 2 * segmentBits_;
    const std::uint64_t high = std::min(low + 2 * segmentBits_, limit_ + 1);
    // Primes above sqrt(x / low) have no leaves here nor in any segment above.
    const std::size_t active =
        tables_.pi[std::min(bounds_.xStar, integerSquareRoot(bounds_.x / low))];
    const LeafPrimes leaves{bounds_, tables_, piRootZ_, quotients_, cubeQuotients_};
    sieveLeafSegment(leaves, low, high, active, scratch.segment_, scratch.found_);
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
