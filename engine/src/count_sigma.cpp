/*
 * Evaluates polynomials in four looked-up prime counts, then makes one pass over the primes above
 * xStar up to the cube root for the sums that need a pi lookup per prime.
 */
#include "count_sigma.hpp"

#include "probable_prime.hpp"

namespace quorvex::detail {

std::uint64_t sigmaTerms(const CountBounds& bounds, const LeafTables& tables) {
    const std::uint64_t x = bounds.x;
    const std::uint64_t y = bounds.y;
    const PiTable& pi = tables.pi;
    const std::uint64_t rootXy = integerSquareRoot(x / y);
    // Each below 2^23, so that the products and quotients below are exact.
    const std::uint64_t a = pi[y];
    const std::uint64_t b = pi[bounds.cubeRoot];
    const std::uint64_t c = pi[rootXy];
    const std::uint64_t d = pi[bounds.xStar];
    // Parts of Sigma2 may be negative: unsigned arithmetic is exact modulo 2^64.
    const std::uint64_t sigma1 = (a - b) * (a - b - 1) / 2;
    const std::uint64_t sigma2 = a * (b - c - c * (c - 3) / 2 + d * (d - 3) / 2);
    // The sum of (l - 1)^2 - 1 over d < l <= b: with b = 3 and d = 1, 5 - 3 - 0 + 1 = 3.
    const std::uint64_t sigma3 =
        b * (b - 1) * (2 * b - 1) / 6 - b - d * (d - 1) * (2 * d - 1) / 6 + d;
    std::uint64_t sigma4 = 0;
    std::uint64_t sigma5 = 0;
    std::uint64_t sigma6 = 0;
    for (std::size_t l = d + 1; l <= b; ++l) {
        const std::uint64_t p = tables.primes[l];
        // Past rootXy, x / p^2 is below y, so that lookup stays inside the table.
        if (p <= rootXy) {
            sigma4 += pi[x / (p * y)];
        } else {
            sigma5 += pi[tables.divide(tables.divide(x, l), l)];
        }
        // p > xStar keeps this root within primeLimit.
        const std::uint64_t piRoot = pi[integerSquareRoot(tables.divide(x, l))];
        sigma6 += piRoot * piRoot;
    }
    return sigma1 + sigma2 + sigma3 + a * sigma4 + sigma5 - sigma6;
}

} // namespace quorvex::detail
