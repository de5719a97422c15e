#include "count_ordinary_leaves.hpp"

#include "probable_prime.hpp"
#include "tuning.hpp"

namespace quorvex::detail {
namespace {

// The leaves n = m q ... whose other factors are primes above primes[b] up to y = primes[piY],
// ascending, with n <= z; mu(n) is -mu(m) for each further prime.
std::uint64_t leavesAbove(std::uint64_t x, std::uint64_t z, const LeafTables& tables,
                          std::size_t piY, std::size_t b, std::uint64_t m, bool negative) {
    std::uint64_t sum = 0;
    const std::uint64_t limit = z / m;
    for (std::size_t l = b + 1; l <= piY && tables.primes[l] <= limit; ++l) {
        const std::uint64_t n = m * tables.primes[l];
        const std::uint64_t leaf = tinyPhi(x / n);
        sum += negative ? leaf : 0 - leaf;
        sum += leavesAbove(x, z, tables, piY, l, n, !negative);
    }
    return sum;
}

} // namespace

OrdinaryLeaves::OrdinaryLeaves(const CountBounds& bounds, const LeafTables& tables)
    : bounds_(bounds), tables_(tables), piRootZ_(tables.pi[integerSquareRoot(bounds.z)]),
      piY_(tables.pi[bounds.y]), sum_(tinyPhi(bounds.x)) {}

std::uint64_t OrdinaryLeaves::itemCount() const noexcept {
    const std::uint64_t single = piRootZ_ > kTinyPrimeCount ? piRootZ_ - kTinyPrimeCount : 0;
    const std::uint64_t rest = piY_ - std::max<std::uint64_t>(piRootZ_, kTinyPrimeCount);
    return single + (rest + tuning::kOrdinaryLeafBatch - 1) / tuning::kOrdinaryLeafBatch;
}

void OrdinaryLeaves::sumItem(std::uint64_t k) {
    const std::uint64_t firstBatched = std::max<std::uint64_t>(piRootZ_, kTinyPrimeCount) + 1;
    const std::uint64_t single = firstBatched - kTinyPrimeCount - 1;
    const std::uint64_t x = bounds_.x;
    std::uint64_t sum = 0;
    if (k < single) {
        // n = p m with p the item's prime, every factor of m above it.
        const std::size_t b = kTinyPrimeCount + 1 + k;
        sum = 0 - tinyPhi(tables_.divide(x, b)) +
              leavesAbove(x, bounds_.z, tables_, piY_, b, tables_.primes[b], true);
    } else {
        const std::uint64_t first = firstBatched + (k - single) * tuning::kOrdinaryLeafBatch;
        const std::uint64_t end = std::min(first + tuning::kOrdinaryLeafBatch, piY_ + 1);
        for (std::uint64_t b = first; b < end; ++b) {
            sum -= tinyPhi(tables_.divide(x, b));
        }
    }
    sum_ += sum;
}

} // namespace quorvex::detail
