#pragma once

// Lenstra's elliptic-curve method for 64-bit numbers: Suyama curves (group orders divisible
// by 12) in Montgomery's x-only form, a stage 1 ladder over the product of all prime powers
// up to B1 and a baby-step giant-step stage 2 up to B2. It finds factors of about 32 bits
// several times faster than Pollard's rho.

#include <cstdint>

namespace quorvex::detail {

// A factor d of odd composite n with 1 < d < n, or 0 when no curve found one.
std::uint64_t ecmFindFactor(std::uint64_t n) noexcept;

} // namespace quorvex::detail
