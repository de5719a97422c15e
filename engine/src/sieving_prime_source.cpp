#include "sieving_prime_source.hpp"

namespace quorvex::detail {

SievingPrimeSource::SievingPrimeSource(std::uint64_t from, std::uint64_t limit)
    : sieve_(from, limit),
      // Not zero-filled: a segment's primes touch only the front of it.
      batch_(std::make_unique_for_overwrite<std::uint32_t[]>(sieve_.maxPrimesPerSegment())) {}

std::span<const std::uint32_t> SievingPrimeSource::next() {
    while (sieve_.sieveNext()) {
        if (const std::size_t count = sieve_.collectSievingPrimes(batch_.get()); count > 0) {
            return {batch_.get(), count};
        }
    }
    return {};
}

} // namespace quorvex::detail
