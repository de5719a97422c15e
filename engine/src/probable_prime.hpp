#pragma once

// The Baillie-PSW test: a strong probable-prime test to base 2 followed by a strong Lucas
// test with Selfridge's parameters. No composite below 2^64 passes both, so on 64-bit
// numbers the answer is exact.

#include <cstddef>
#include <cstdint>

namespace quorvex::detail {

// Requires odd n with no prime factor below 128 (so n > 127^2 or n prime).
bool passesBailliePsw(std::uint64_t n) noexcept;

// Keeps, in order, the values that pass the test (each as for passesBailliePsw) and
// returns how many; faster per value than one call each.
std::size_t keepBailliePswPrimes(std::uint64_t* values, std::size_t count) noexcept;

// The integer square root, floor(sqrt(n)), exact for every 64-bit n.
std::uint64_t integerSquareRoot(std::uint64_t n) noexcept;

} // namespace quorvex::detail
