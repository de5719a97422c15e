#pragma once

#include "engine/number.hpp"

namespace quorvex {

// The Check answer. 1 counts as prime; `isDivisibleBy` is the smallest divisor above 1
// of a composite, 0 for a prime.
struct PrimalityResult {
    Number number;
    bool isPrime;
    Number isDivisibleBy;

    friend bool operator==(const PrimalityResult&, const PrimalityResult&) = default;
};

PrimalityResult isPrimeWithDivisor(Number number) noexcept;

// The verdict alone; agrees with isPrimeWithDivisor for every input.
bool isPrimeNumber(Number number) noexcept;

} // namespace quorvex
