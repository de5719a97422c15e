#include "engine/factorization.hpp"
#include "engine/primality.hpp"
#include "reference.hpp"

#include <gtest/gtest.h>
#include <random>

namespace quorvex {
namespace {

constexpr Number kTwo64Minus(Number k) {
    return kHighestNumber - k + 1;
}

struct Case {
    Number number;
    Number divisor; // 0 for a prime
};

class PrimalityTable : public testing::TestWithParam<Case> {};

TEST_P(PrimalityTable, VerdictAndSmallestDivisor) {
    const Case c = GetParam();
    EXPECT_EQ(isPrimeWithDivisor(c.number), (PrimalityResult{c.number, c.divisor == 0, c.divisor}));
    EXPECT_EQ(isPrimeNumber(c.number), c.divisor == 0);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, PrimalityTable,
    testing::Values(Case{0, 2}, Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{4, 2}, Case{9, 3},
                    Case{15, 3}, Case{5, 0}, Case{7, 0}, Case{11, 0}, Case{13, 0}, Case{17, 0},
                    Case{19, 0}, Case{23, 0}, Case{25, 5}, Case{35, 5}, Case{49, 7}, Case{121, 11},
                    Case{169, 13}, Case{289, 17}, Case{4294967291, 0}, Case{4294967311, 0},
                    Case{4294967297, 641}, Case{kLargestPrime, 0}, Case{kHighestNumber, 3},
                    Case{kHighestNumber - 1, 2}, Case{18446744030759878681ULL, 4294967291},
                    Case{4294967291ULL * 4294967279ULL, 4294967279},
                    Case{4294967279ULL * 4294967279ULL, 4294967279},
                    Case{65521ULL * 65521ULL * 65521ULL, 65521},
                    Case{2642239ULL * 2642239ULL * 2642239ULL, 2642239},
                    Case{1427186233201ULL, 1093}));

// Strong pseudoprimes to base 2 (and to more bases), Carmichael numbers and strong Lucas
// pseudoprimes: each fools one half of a weaker test.
INSTANTIATE_TEST_SUITE_P(
    Pseudoprimes, PrimalityTable,
    testing::Values(Case{561, 3}, Case{1105, 5}, Case{1729, 7}, Case{2465, 5}, Case{2821, 7},
                    Case{6601, 7}, Case{8911, 7}, Case{2047, 23}, Case{3277, 29}, Case{4033, 37},
                    Case{4681, 31}, Case{8321, 53}, Case{5459, 53}, Case{5777, 53}, Case{10877, 73},
                    Case{16109, 89}, Case{18971, 61}, Case{22499, 149}, Case{24569, 79},
                    Case{25199, 113}, Case{40309, 173}, Case{58519, 139}, Case{3215031751, 151},
                    Case{2152302898747, 6763}, Case{3474749660383, 1303},
                    Case{341550071728321, 10670053}, Case{3825123056546413051, 149491}));

// The ten largest primes below 2^64 are 2^64 - k for these k; every number between them
// and up to 2^64 - 1 is composite.
TEST(Primality, LargestPrimesAndTheirNeighbours) {
    const std::vector<Number> gaps{59, 83, 95, 179, 189, 257, 279, 323, 353, 363};
    for (Number k = 1; k <= 363; ++k) {
        const Number n = kTwo64Minus(k);
        const bool expected = std::find(gaps.begin(), gaps.end(), k) != gaps.end();
        ASSERT_EQ(isPrimeNumber(n), expected) << n;
        const PrimalityResult result = isPrimeWithDivisor(n);
        ASSERT_EQ(result.isPrime, expected) << n;
        if (!expected) {
            ASSERT_EQ(result.isDivisibleBy, primeFactors(n).front()) << n;
        }
    }
}

// Chernick's Carmichael numbers (6k+1)(12k+1)(18k+1) with three prime factors pass every
// Fermat test; the engine must still find 6k+1 as the smallest divisor.
TEST(Primality, ChernickCarmichaelNumbers) {
    int found = 0;
    for (Number k = 1; 1296 * k * k * k < kHighestNumber / 2; ++k) {
        const Number a = 6 * k + 1, b = 12 * k + 1, c = 18 * k + 1;
        if (!reference::isPrime(a) || !reference::isPrime(b) || !reference::isPrime(c)) {
            continue;
        }
        ++found;
        const Number n = a * b * c;
        ASSERT_EQ(isPrimeWithDivisor(n), (PrimalityResult{n, false, a})) << n;
        ASSERT_EQ(primeFactors(n), (std::vector<Number>{a, b, c})) << n;
    }
    EXPECT_GT(found, 100);
}

// Products of two primes near 2^32 need the factor finder for their smallest divisor.
TEST(Primality, SemiprimesOfLargePrimes) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 60; ++i) {
        Number p = (random() >> 32) | 0x80000001ULL;
        Number q = (random() >> 32) | 0x80000001ULL;
        while (!reference::isPrime(p)) {
            p += 2;
        }
        while (!reference::isPrime(q)) {
            q += 2;
        }
        const Number n = p * q;
        EXPECT_EQ(isPrimeWithDivisor(n), (PrimalityResult{n, false, std::min(p, q)})) << n;
    }
}

} // namespace
} // namespace quorvex
