/*
 * Factors a 64-bit number in stages of rising cost. Twos and small primes are divided out first;
 * what remains goes onto a stack whose values are either proved small enough or tested to be
 * prime, or split in two. A split tries a square root, then elliptic curves for larger values,
 * then Pollard's rho. Factors come out of the stack in no fixed order, so the list is sorted at
 * the end.
 */
#include "factorizer.hpp"

#include "ecm.hpp"
#include "montgomery.hpp"
#include "probable_prime.hpp"
#include "small_primes.hpp"
#include "tuning.hpp"

#include <algorithm>
#include <bit>

namespace quorvex::detail {
namespace {

// Takes out the shared twos, then subtracts odd from odd, which leaves an even number to shift
// again. For 12 and 18 the shift is 1, 3 and 9 reduce to 3, and the result is 6. A zero argument
// returns the other one, so a product that has become 0 modulo n yields n.
std::uint64_t binaryGcd(std::uint64_t a, std::uint64_t b) noexcept {
    if (a == 0) {
        return b;
    }
    if (b == 0) {
        return a;
    }
    const int shift = std::countr_zero(a | b);
    a >>= std::countr_zero(a);
    do {
        b >>= std::countr_zero(b);
        if (a > b) {
            std::swap(a, b);
        }
        b -= a;
    } while (b != 0);
    return a << shift;
}

// Pollard's rho with Brent's cycle search and batched gcds on x -> x^2 + c. Returns n when
// this polynomial fails.
std::uint64_t rhoWithPolynomial(const Montgomery& m, Word c) noexcept {
    const Word n = m.modulus();
    auto step = [&](Word x) { return m.add(m.square(x), c); };
    Word y = m.twice(m.one());
    Word x = y;
    Word saved = y;
    Word product = m.one();
    std::uint64_t g = 1;
    for (std::uint64_t length = 1; g == 1; length *= 2) {
        x = y;
        for (std::uint64_t i = 0; i < length; ++i) {
            y = step(y);
        }
        for (std::uint64_t done = 0; done < length && g == 1; done += tuning::kRhoBatch) {
            // Start of this batch, kept for the replay; x does not move until the next length.
            saved = y;
            const std::uint64_t batch = std::min<std::uint64_t>(tuning::kRhoBatch, length - done);
            for (std::uint64_t i = 0; i < batch; ++i) {
                y = step(y);
                product = m.multiply(product, m.subtract(x, y));
            }
            g = binaryGcd(product, n);
        }
    }
    if (g == n) {
        // The batch overshot: replay it one gcd at a time.
        do {
            // Earlier batches had gcd 1, so some difference in this batch shares a factor with n
            // and the loop ends. If that gcd is n itself, the caller moves on to another c.
            saved = step(saved);
            g = binaryGcd(m.subtract(x, saved), n);
        } while (g == 1);
    }
    return g;
}

// Any factor d of odd composite n with 1 < d < n. Requires n to have no factor below 128.
std::uint64_t findFactor(std::uint64_t n) noexcept {
    const std::uint64_t root = integerSquareRoot(n);
    if (root * root == n) {
        return root;
    }
    if (n >= tuning::kEcmFrom) {
        if (const std::uint64_t divisor = ecmFindFactor(n); divisor != 0) {
            return divisor;
        }
    }
    const Montgomery m(n);
    // A prime n would never leave this loop, since rho could then return nothing but n.
    for (Word c = m.one();; c = m.add(c, m.one())) {
        const std::uint64_t divisor = rhoWithPolynomial(m, c);
        if (divisor != n) {
            return divisor;
        }
    }
}

bool isPrimeRough(std::uint64_t n) noexcept {
    constexpr std::uint64_t kTrialBound = smallPrimeAt(tuning::kFactorTrialPrimeCount + 1);
    // A composite without a factor below the bound is at least its square, so smaller values need
    // no test.
    return n < kTrialBound * kTrialBound || passesBailliePsw(n);
}

// Splits n, which has no factor below the trial bound, into primes.
void splitRough(std::uint64_t n, FactorList& factors) noexcept {
    // The pending values are all above 1 and their product divides n, so fewer than 64 are held at
    // once.
    std::array<std::uint64_t, 64> pending{};
    std::size_t count = 0;
    pending[count++] = n;
    while (count > 0) {
        const std::uint64_t value = pending[--count];
        if (isPrimeRough(value)) {
            factors.push(value);
            continue;
        }
        const std::uint64_t divisor = findFactor(value);
        pending[count++] = divisor;
        pending[count++] = value / divisor;
    }
}

} // namespace

void FactorList::sortAscending() noexcept {
    std::sort(values_.begin(), values_.begin() + size_);
}

void factorize(std::uint64_t n, FactorList& factors) noexcept {
    if (n < 2) {
        return;
    }
    const int twos = std::countr_zero(n);
    for (int i = 0; i < twos; ++i) {
        factors.push(2);
    }
    n >>= twos;
    for (std::size_t i = 1; i <= tuning::kFactorTrialPrimeCount && n > 1; ++i) {
        const SmallPrime& p = kSmallPrimes[i];
        // Smaller primes are already divided out, so what is left is prime. For 90, taking out 2,
        // 3 and 3 leaves 5, and 25 > 5 ends the loop.
        if (std::uint64_t{p.prime} * p.prime > n) {
            factors.push(n);
            n = 1;
            break;
        }
        while (isMultipleOf(n, p)) {
            factors.push(p.prime);
            n /= p.prime;
        }
    }
    if (n > 1) {
        splitRough(n, factors);
    }
    factors.sortAscending();
}

// Needs n of at least 2, as the list is otherwise empty; sorting puts the smallest factor first.
std::uint64_t smallestFactorOfRoughComposite(std::uint64_t n) noexcept {
    FactorList factors;
    factorize(n, factors);
    return factors[0];
}

} // namespace quorvex::detail
