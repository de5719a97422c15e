#include "engine/prime_search.hpp"

#include "engine/primality.hpp"
#include "wheel.hpp"

#include <array>

namespace quorvex {
namespace {

// Answers below the wheel's first prime 7, by index n.
constexpr std::array<Number, 7> kNextBelowSeven{1, 2, 3, 5, 5, 7, 7};
constexpr std::array<Number, 8> kPreviousUpToSeven{0, 0, 1, 2, 3, 3, 5, 5};

} // namespace

std::optional<Number> findNextPrime(Number number) noexcept {
    if (number >= kLargestPrime) {
        return std::nullopt;
    }
    if (number < kNextBelowSeven.size()) {
        return kNextBelowSeven[number];
    }
    // Only numbers coprime to 30 can be prime from here on; kLargestPrime is one of them,
    // so the walk stops at it at the latest and never passes 2^64 - 1.
    Number candidate = number + 1;
    candidate += detail::wheel::kDistanceUp[candidate % 30];
    while (!isPrimeNumber(candidate)) {
        candidate += 1 + detail::wheel::kDistanceUp[(candidate + 1) % 30];
    }
    return candidate;
}

std::optional<Number> findPreviousPrime(Number number) noexcept {
    if (number < 2) {
        return std::nullopt;
    }
    if (number < kPreviousUpToSeven.size()) {
        return kPreviousUpToSeven[number];
    }
    // 7 is prime, so the walk down stops there at the latest.
    Number candidate = number - 1;
    candidate -= detail::wheel::kDistanceDown[candidate % 30];
    while (!isPrimeNumber(candidate)) {
        candidate -= 1 + detail::wheel::kDistanceDown[(candidate - 1) % 30];
    }
    return candidate;
}

} // namespace quorvex
