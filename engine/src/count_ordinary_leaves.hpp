#pragma once

// S1, the ordinary leaves of the combinatorial count.

#include "count_tables.hpp"

#include <cstdint>

namespace quorvex::detail {

// The ordinary leaves: mu(n) phi(x / n, 6) over squarefree n <= y free of the tiny primes,
// summed modulo 2^64.
std::uint64_t ordinaryLeaves(std::uint64_t x, std::uint64_t y, const LeafTables& tables);

} // namespace quorvex::detail
