/*
 * Sieves the small primes at compile time and stores each with the two numbers isMultipleOf needs.
 */
#include "small_primes.hpp"

#include <limits>

namespace quorvex::detail {
namespace {

constexpr std::array<SmallPrime, kSmallPrimeCount> makeSmallPrimes() {
    std::array<bool, tuning::kSmallPrimeBound> composite{};
    std::array<SmallPrime, kSmallPrimeCount> table{};
    std::size_t count = 0;
    for (std::uint32_t n = 2; n < tuning::kSmallPrimeBound; ++n) {
        if (composite[n]) {
            continue;
        }
        // Smaller multiples have a smaller prime factor and are already marked; n is at most
        // 65535, so n * n fits 32 bits.
        for (std::uint32_t multiple = n * n; multiple < tuning::kSmallPrimeBound; multiple += n) {
            composite[multiple] = true;
        }
        // With the stored 0, isMultipleOf holds for every n, so 2 needs a parity test instead.
        const std::uint64_t inverse = n == 2 ? 0 : inverseModWord(n);
        table[count++] = {n, inverse, std::numeric_limits<std::uint64_t>::max() / n};
    }
    return table;
}

} // namespace

extern constexpr std::array<SmallPrime, kSmallPrimeCount> kSmallPrimes = makeSmallPrimes();

static_assert(kSmallPrimes.back().prime == 65521, "kSmallPrimeCount must be pi(kSmallPrimeBound)");
static_assert(tuning::kScreenPrimeCount < kSmallPrimeCount &&
              tuning::kFactorTrialPrimeCount + 1 < kSmallPrimeCount);

} // namespace quorvex::detail
