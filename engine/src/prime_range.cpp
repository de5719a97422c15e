#include "engine/prime_range.hpp"

#include "prime_count.hpp"
#include "prime_count_bound.hpp"
#include "segmented_sieve.hpp"
#include "tuning.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <string>
#include <sys/mman.h>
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
void adviseHugePages(const void* buffer, std::size_t bytes) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (last > first) {
        // Only advice: without huge pages the list is built all the same.
        (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

} // namespace

TooManyPrimesError::TooManyPrimesError(std::uint64_t approximateCount)
    : std::runtime_error("too many primes to list: about " + std::to_string(approximateCount)),
      approximateCount_(approximateCount) {}

bool visitPrimesInRange(Number lower, Number upper, const PrimeBatchSink& sink) {
    if (lower > upper) {
        return true;
    }
    if (const auto small = primesBelowWheel(lower, upper); !small.empty() && !sink(small)) {
        return false;
    }
    if (upper < kFirstWheelNumber) {
        return true;
    }
    detail::SegmentedSieve sieve(std::max(lower, kFirstWheelNumber), upper);
    // Not zero-filled: only the pages that primes are written to get touched.
    const auto batch = std::make_unique_for_overwrite<Number[]>(sieve.maxPrimesPerSegment());
    while (sieve.sieveNext()) {
        const std::size_t count = sieve.collect(batch.get());
        if (count > 0 && !sink(std::span<const Number>(batch.get(), count))) {
            return false;
        }
    }
    return true;
}

std::uint64_t countPrimesInRange(Number lower, Number upper) {
    if (lower > upper) {
        return 0;
    }
    return (lower <= 1 && upper >= 1 ? 1 : 0) + detail::countPrimes(lower, upper);
}

std::vector<Number> primesInRange(Number lower, Number upper, std::stop_token stop) {
    if (lower > upper) {
        return {};
    }
    // Refuse before allocating: the bound is safe, so a list that would fit is never refused
    // for being too long, only for exceeding the budget.
    const std::uint64_t bound = detail::primeCountUpperBound(lower, upper);
    if (bound > listMemoryBudget() / sizeof(Number)) {
        throw TooManyPrimesError(bound);
    }
    try {
        std::vector<Number> primes;
        primes.reserve(bound);
        adviseHugePages(primes.data(), bound * sizeof(Number));
        visitPrimesInRange(lower, upper, [&primes, &stop](std::span<const Number> batch) {
            primes.insert(primes.end(), batch.begin(), batch.end());
            return !stop.stop_requested();
        });
        return primes;
    } catch (const std::bad_alloc&) {
        throw TooManyPrimesError(bound);
    }
}

} // namespace quorvex
