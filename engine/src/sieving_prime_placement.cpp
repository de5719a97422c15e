#include "sieving_prime_placement.hpp"

#include "popcount_clones.hpp"

namespace quorvex::detail {

QUORVEX_WIDE_VECTOR_CLONES void cofactorsAtOrAbove(const std::uint32_t* primes, std::size_t count,
                                                   std::uint64_t n, double nAsDouble,
                                                   std::uint64_t* cofactors) {
    for (std::size_t i = 0; i < count; ++i) {
        cofactors[i] = wheelCofactor(leastCofactor(n, nAsDouble, primes[i]), primes[i]);
    }
}

} // namespace quorvex::detail
