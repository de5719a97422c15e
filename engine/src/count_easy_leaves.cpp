#include "count_easy_leaves.hpp"

#include "popcount_clones.hpp"
#include "probable_prime.hpp"
#include "tuning.hpp"

#include <algorithm>

namespace quorvex::detail {
namespace {

// The easy special leaves of the primes p_b, b in [first, end): phi(n, b - 1) for
// n = x / (p_b q) below easyBound, q prime in (p_b, y], p_b above sqrt(y). As n < p_b^2,
// phi(n, b - 1) = pi(n) - b + 2 (at least 1). Up to q = sqrt(x / p_b) the leaves are sparse:
// consecutive q give values of pi(n) that mostly differ. Above, runs of q with equal pi(n)
// are summed at once, and once pi(n) < b - 1 every leaf left is 1.
QUORVEX_POPCOUNT_CLONES std::uint64_t easyLeaves(std::uint64_t x, std::uint64_t y,
                                                 const LeafTables& tables, std::uint64_t first,
                                                 std::uint64_t end) {
    const std::vector<std::uint32_t>& primes = tables.primes;
    const std::uint64_t piY = primes.size() - 1;
    std::uint64_t sum = 0;
    for (std::uint64_t b = first; b < end; ++b) {
        const std::uint64_t p = primes[b];
        const std::uint64_t xp = tables.dividers[b].divide(x);
        const std::uint64_t lowestQ = std::max(p, xp / easyBound(p, y));
        std::uint64_t l = tables.pi[std::min(lowestQ, y)] + 1;
        const std::uint64_t sparseEnd = tables.pi[std::min(integerSquareRoot(xp), y)];
        for (; l <= sparseEnd; ++l) {
            sum += tables.pi[tables.dividers[l].divide(xp)] + 2 - b;
        }
        while (l <= piY) {
            const std::uint64_t k = tables.pi[tables.dividers[l].divide(xp)];
            if (k + 1 < b) {
                sum += piY - l + 1;
                break;
            }
            // The run of q sharing this pi(n) ends at x / (p_b p_k).
            const std::uint64_t last = tables.pi[std::min(tables.dividers[k].divide(xp), y)];
            sum += (last - l + 1) * (k + 2 - b);
            l = last + 1;
        }
    }
    return sum;
}

} // namespace

EasyLeaves::EasyLeaves(std::uint64_t x, std::uint64_t y, const LeafTables& tables)
    : x_(x), y_(y), tables_(tables), first_(tables.pi[integerSquareRoot(y)] + 1),
      end_(std::max<std::uint64_t>(tables.primes.size() - 1, first_)) {}

std::uint64_t EasyLeaves::batchCount() const noexcept {
    return (end_ - first_ + tuning::kEasyLeafBatch - 1) / tuning::kEasyLeafBatch;
}

void EasyLeaves::sumBatch(std::uint64_t k) {
    const std::uint64_t first = first_ + k * tuning::kEasyLeafBatch;
    sum_ += easyLeaves(x_, y_, tables_, first, std::min(first + tuning::kEasyLeafBatch, end_));
}

} // namespace quorvex::detail
