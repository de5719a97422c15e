#pragma once

// Complete factorization into a fixed-capacity list: trial division by the small primes,
// then a split of what is left into primes with a factor finder (square root, elliptic
// curves, Pollard-Brent rho), each piece checked with the Baillie-PSW test. Allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvex::detail {

// At most 63 prime factors (2^63); one spare slot.
class FactorList {
public:
    void push(std::uint64_t factor) noexcept { values_[size_++] = factor; }
    void sortAscending() noexcept;

    std::size_t size() const noexcept { return size_; }
    const std::uint64_t* begin() const noexcept { return values_.data(); }
    const std::uint64_t* end() const noexcept { return values_.data() + size_; }
    std::uint64_t operator[](std::size_t index) const noexcept { return values_[index]; }

private:
    std::array<std::uint64_t, 64> values_{};
    std::size_t size_ = 0;
};

// The prime factors of n, ascending with repeats; nothing for 0 and 1.
void factorize(std::uint64_t n, FactorList& factors) noexcept;

// The smallest prime factor of an odd composite n that has no prime factor below 128.
std::uint64_t smallestFactorOfRoughComposite(std::uint64_t n) noexcept;

} // namespace quorvex::detail
