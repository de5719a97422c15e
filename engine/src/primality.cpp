#include "engine/primality.hpp"

#include "factorizer.hpp"
#include "probable_prime.hpp"
#include "small_primes.hpp"
#include "tuning.hpp"

namespace quorvex {
namespace {

using detail::kSmallPrimes;

// The first prime the screen does not try; a number below its square that passed the
// screen is prime.
constexpr std::uint64_t kScreenEnd = detail::smallPrimeAt(tuning::kScreenPrimeCount + 1);
static_assert(kScreenEnd > 127, "the probable-prime test needs factors below 128 screened out");

// 0 for n whose odd prime factors are all beyond the screen, else the smallest one.
std::uint64_t screenDivisor(std::uint64_t n) noexcept {
    for (std::size_t i = 1; i <= tuning::kScreenPrimeCount; ++i) {
        if (detail::isMultipleOf(n, kSmallPrimes[i])) {
            return kSmallPrimes[i].prime;
        }
    }
    return 0;
}

} // namespace

PrimalityResult isPrimeWithDivisor(Number number) noexcept {
    const PrimalityResult prime{number, true, 0};
    if (number < 4) {
        return number == 0 ? PrimalityResult{number, false, 2} : prime;
    }
    if ((number & 1) == 0) {
        return {number, false, 2};
    }
    if (const std::uint64_t divisor = screenDivisor(number); divisor != 0) {
        return divisor == number ? prime : PrimalityResult{number, false, divisor};
    }
    if (number < kScreenEnd * kScreenEnd || detail::passesBailliePsw(number)) {
        return prime;
    }
    return {number, false, detail::smallestFactorOfRoughComposite(number)};
}

bool isPrimeNumber(Number number) noexcept {
    if (number < 4) {
        return number != 0;
    }
    if ((number & 1) == 0) {
        return false;
    }
    if (const std::uint64_t divisor = screenDivisor(number); divisor != 0) {
        return divisor == number;
    }
    return number < kScreenEnd * kScreenEnd || detail::passesBailliePsw(number);
}

} // namespace quorvex
