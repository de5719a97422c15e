#pragma once

// Sigma, the closed-form terms of the combinatorial count.

#include "count_tables.hpp"

#include <cstdint>

namespace quorvex::detail {

// Gourdon's Sigma1 to Sigma6: sums over the primes up to x^(1/3) of pi at x / (p y), x / p^2
// and sqrt(x / p), and polynomials in a = pi(y), pi(x^(1/3)), pi(sqrt(x / y)) and pi(xStar).
// Sigma0 is not among them: with B it makes a - 1 - P2. Modulo 2^64.
std::uint64_t sigmaTerms(const CountBounds& bounds, const LeafTables& tables);

} // namespace quorvex::detail
