#pragma once

#include "engine/number.hpp"

#include <optional>

namespace quorvex {

// The smallest prime above `number`; none when number >= kLargestPrime. Of 0 it is 1.
std::optional<Number> findNextPrime(Number number) noexcept;

// The largest prime below `number`; of 2 it is 1. None for 0 and 1, which have none.
std::optional<Number> findPreviousPrime(Number number) noexcept;

} // namespace quorvex
