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

// The hard leaves that land in the segment [low, high) of the sieve, for the primes
// p_b, 6 < b <= active, crossed off in order, added to the run's notes. The primes below
// `carried` go on from the segment before: their next multiple and x / (p_b low). Returns
// the primes that were crossed off: none above them has leaves here or above.
QUORVEX_POPCOUNT_CLONES std::size_t sieveLeafSegment(const LeafPrimes& leaves, std::uint64_t low,
                                                     std::uint64_t high, std::size_t active,
                                                     std::size_t carried, WheelSegment& segment,
                                                     RunLeaves& found,
                                                     std::vector<WheelSegment::Multiple>& multiples,
                                                     std::vector<std::uint64_t>& quotientsAtLow) {
    const LeafTables& tables = leaves.tables;
    const std::vector<std::uint32_t>& primes = tables.primes;
    const std::uint64_t y = leaves.bounds.y;
    const std::uint64_t z = leaves.bounds.z;
    segment.reset(low, high);
    // Notes what the segment adds for primes[b] and crosses it off.
    const auto note = [&](std::size_t b, std::uint64_t signs) {
        found.sum += found.left[b] * signs;
        found.left[b] += segment.left();
        found.signs[b] += signs;
        if (b >= carried) {
            multiples[b] = WheelSegment::firstMultiple(primes[b], low);
        }
        segment.crossOff(primes[b], multiples[b]);
    };
    // x / p_b over low and high, the one carried from the segment before and the other left
    // for the segment after.
    const auto quotientsAt = [&](std::size_t b) {
        const std::uint64_t xp = leaves.quotients[b];
        const std::uint64_t atLow =
            b < carried ? quotientsAtLow[b] : xp / std::max<std::uint64_t>(low, 1);
        quotientsAtLow[b] = xp / high;
        return std::pair{atLow, quotientsAtLow[b]};
    };
    // Leaves p_b * m land in [low, high) for m in (x / (p_b high), x / (p_b low)].
    std::size_t b = kTinyPrimeCount + 1;
    for (; b <= std::min(leaves.piRootZ, active); ++b) {
        const std::uint64_t p = primes[b];
        const std::uint64_t xp = leaves.quotients[b];
        const auto [atLow, atHigh] = quotientsAt(b);
        const std::uint64_t minM = std::max(atHigh, z / p);
        const std::uint64_t maxM = std::min({atLow, leaves.cubeQuotients[b], z});
        if (p >= maxM) {
            return b;
        }
        segment.startCounting();
        std::uint64_t signs = 0;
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
            signs += plus ? 1 : 0 - std::uint64_t{1};
        }
        note(b, signs);
    }
    if (b <= leaves.piRootZ) {
        return b;
    }
    // Above sqrt(z) only primes m = p_l qualify, and mu(m) = -1.
    for (; b <= active; ++b) {
        const std::uint64_t p = primes[b];
        const std::uint64_t xp = leaves.quotients[b];
        const auto [atLow, atHigh] = quotientsAt(b);
        const std::uint64_t maxM = std::min({atLow, leaves.cubeQuotients[b], y});
        const std::uint64_t minM = std::max(atHigh, p);
        std::size_t l = tables.pi[maxM];
        if (p >= primes[l]) {
            return b;
        }
        segment.startCounting();
        const std::size_t top = l;
        for (; primes[l] > minM; --l) {
            found.sum += segment.countUpTo(tables.divide(xp, l));
        }
        note(b, top - l);
    }
    return b;
}

} // namespace

SpecialLeaves::Scratch::Scratch(const SpecialLeaves& leaves)
    : segment_(leaves.segmentWords_), multiples_(leaves.piXStar_ + 1),
      quotientsAtLow_(leaves.piXStar_ + 1) {
    found_.left.resize(leaves.piXStar_ + 1);
    found_.signs.resize(leaves.piXStar_ + 1);
}

SpecialLeaves::SpecialLeaves(const CountBounds& bounds, const LeafTables& tables)
    : bounds_(bounds), tables_(tables), piRootZ_(tables.pi[integerSquareRoot(bounds.z)]),
      piXStar_(tables.pi[bounds.xStar]), limit_(bounds.x / bounds.z),
      segmentWords_(std::clamp<std::size_t>(
          std::bit_ceil(static_cast<std::size_t>(integerSquareRoot(limit_))) / 8,
          tuning::kPhiSegmentWordsMin, tuning::kPhiSegmentWordsMax)),
      leftBelow_(piXStar_ + 1, 0) {
    quotients_.resize(piXStar_ + 1);
    cubeQuotients_.resize(piXStar_ + 1);
    for (std::size_t b = kTinyPrimeCount + 1; b <= piXStar_; ++b) {
        const std::uint64_t p = tables.primes[b];
        quotients_[b] = tables.divide(bounds.x, b);
        cubeQuotients_[b] = quotients_[b] / p / p;
    }
    // Most leaves lie in the first segments: runs of one segment there, longer ones above.
    const std::uint64_t segments = limit_ / (kPiSpan * segmentWords_) + 1;
    for (std::uint64_t start = 0, k = 0; start < segments; ++k) {
        runStarts_.push_back(start);
        start += 1 + k / tuning::kHardLeafRunGrowth;
    }
    runStarts_.push_back(segments);
}

void SpecialLeaves::sieveRun(std::uint64_t k, Scratch& scratch) {
    RunLeaves& found = scratch.found_;
    std::fill_n(found.left.begin(), found.primes, 0);
    std::fill_n(found.signs.begin(), found.primes, 0);
    found.sum = 0;
    found.primes = 0;
    const LeafPrimes leaves{bounds_, tables_, piRootZ_, quotients_, cubeQuotients_};
    std::size_t carried = 0;
    for (std::uint64_t j = runStarts_[k]; j < runStarts_[k + 1]; ++j) {
        const std::uint64_t low = j * kPiSpan * segmentWords_;
        const std::uint64_t high = std::min(low + kPiSpan * segmentWords_, limit_ + 1);
        // Primes above sqrt(x / low) have no leaves here nor in any segment above.
        const std::size_t active = tables_.pi[std::min(
            bounds_.xStar, integerSquareRoot(bounds_.x / std::max<std::uint64_t>(low, 1)))];
        carried = sieveLeafSegment(leaves, low, high, active, carried, scratch.segment_, found,
                                   scratch.multiples_, scratch.quotientsAtLow_);
        found.primes = std::max(found.primes, carried);
    }
    const std::lock_guard lock(mutex_);
    if (k != folded_) {
        RunLeaves& waiting = waiting_[k];
        waiting.sum = found.sum;
        waiting.primes = found.primes;
        waiting.left.assign(found.left.begin(), found.left.begin() + found.primes);
        waiting.signs.assign(found.signs.begin(), found.signs.begin() + found.primes);
        return;
    }
    fold(found);
    for (auto it = waiting_.begin(); it != waiting_.end() && it->first == folded_;
         it = waiting_.erase(it)) {
        fold(it->second);
    }
}

void SpecialLeaves::fold(const RunLeaves& found) {
    sum_ += found.sum;
    for (std::size_t b = 0; b < found.primes; ++b) {
        sum_ += leftBelow_[b] * found.signs[b];
        leftBelow_[b] += found.left[b];
    }
    ++folded_;
}

} // namespace quorvex::detail
