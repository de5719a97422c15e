// The engine: factor lists are prime and multiply back to the input, the verdict and the
// smallest divisor agree with the factor list, and next and previous bracket the input with
// no prime between. Inputs are shaped towards the hard cases: products of two large
// factors, squares, and numbers near 2^64.
#include "engine/factorization.hpp"
#include "engine/primality.hpp"
#include "engine/prime_search.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace quorvex;

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::uint64_t word(const std::uint8_t* data, std::size_t size) {
    std::uint64_t value = 0;
    std::memcpy(&value, data, std::min(size, sizeof value));
    return value;
}

Number shapedNumber(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint64_t raw = word(data + 1, size - 1);
    const auto low = static_cast<std::uint32_t>(raw);
    const auto high = static_cast<std::uint32_t>(raw >> 32U);
    switch (data[0] % 4) {
    case 0:
        return raw;
    case 1:
        return static_cast<Number>(low | 1U) * (high | 1U);
    case 2:
        return static_cast<Number>(low) * low;
    default:
        return kHighestNumber - (raw & 0xFFFFFU);
    }
}

void checkFactors(Number number) {
    const std::vector<Number> factors = primeFactors(number);
    const PrimalityResult verdict = isPrimeWithDivisor(number);
    require(verdict.number == number);
    require(verdict.isPrime == isPrimeNumber(number));
    if (number < 2) {
        require(factors.empty());
        require(verdict.isPrime == (number == 1));
        return;
    }
    Number product = 1;
    for (std::size_t i = 0; i < factors.size(); ++i) {
        require(factors[i] >= 2 && isPrimeNumber(factors[i]));
        require(i == 0 || factors[i - 1] <= factors[i]);
        require(!__builtin_mul_overflow(product, factors[i], &product));
    }
    require(product == number);
    require(verdict.isPrime == (factors.size() == 1));
    require(verdict.isDivisibleBy == (verdict.isPrime ? 0 : factors.front()));
}

// No prime strictly between `low` and `high`; gaps below 2^64 are under 1,600.
void requireNoPrimeBetween(Number low, Number high) {
    for (Number candidate = low + 1; candidate < high; ++candidate) {
        require(!isPrimeNumber(candidate));
    }
}

void checkNeighbours(Number number) {
    if (const auto next = findNextPrime(number)) {
        require(*next > number && isPrimeNumber(*next));
        requireNoPrimeBetween(number, *next);
    } else {
        require(number >= kLargestPrime);
    }
    if (const auto previous = findPreviousPrime(number)) {
        require(*previous < number && isPrimeNumber(*previous));
        requireNoPrimeBetween(*previous, number);
    } else {
        require(number < 2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Number number = shapedNumber(data, size);
    checkFactors(number);
    checkNeighbours(number);
    return 0;
}
