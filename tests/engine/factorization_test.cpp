/*
 * Checks primeFactors against fixed answers and against properties a correct answer must have, and
 * makeFactorTexts against expected strings. For random numbers, expectSoundFactorList needs no
 * known answer: it multiplies the factors back together and compares them with what isPrimeNumber
 * and isPrimeWithDivisor say. The random tests use fixed seeds, so a failure repeats with the same
 * numbers.
 */
#include "engine/factorization.hpp"
#include "engine/primality.hpp"

#include <gtest/gtest.h>
#include <random>

namespace quorvex {
namespace {

using Factors = std::vector<Number>;
// A 64-bit product could wrap around and equal n by accident. __extension__ keeps pedantic builds
// quiet about the non-standard type.
__extension__ typedef unsigned __int128 Wide;

struct FactorCase {
    Number number;
    Factors factors;
};

class FactorTable : public testing::TestWithParam<FactorCase> {};

TEST_P(FactorTable, PrimeFactors) {
    EXPECT_EQ(primeFactors(GetParam().number), GetParam().factors);
}

// 0 and 1 have no prime factors, so their lists are empty. 9223372036854775808 is 2^63, and
// Factors(63, 2) with parentheses means 63 copies of 2.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, FactorTable,
    testing::Values(
        FactorCase{0, {}}, FactorCase{1, {}}, FactorCase{2, {2}}, FactorCase{3, {3}},
        FactorCase{4, {2, 2}}, FactorCase{9, {3, 3}}, FactorCase{25, {5, 5}},
        FactorCase{49, {7, 7}}, FactorCase{12, {2, 2, 3}}, FactorCase{360, {2, 2, 2, 3, 3, 5}},
        FactorCase{kHighestNumber, {3, 5, 17, 257, 641, 65537, 6700417}},
        FactorCase{600851475143, {71, 839, 1471, 6857}},
        FactorCase{9223372036854775808ULL, Factors(63, 2)},
        FactorCase{18446744030759878681ULL, {4294967291, 4294967291}},
        FactorCase{4294967279ULL * 4294967291ULL, {4294967279, 4294967291}},
        FactorCase{kLargestPrime, {kLargestPrime}},
        FactorCase{614889782588491410ULL, {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47}},
        FactorCase{2642239ULL * 2642239ULL * 2642239ULL, {2642239, 2642239, 2642239}},
        FactorCase{3ULL * 1000003ULL * 1000003ULL * 1000033ULL, {3, 1000003, 1000003, 1000033}},
        FactorCase{3825123056546413051ULL, {149491, 747451, 34233211}}));

// Needs n of at least 2, as an empty list fails. A failed ASSERT leaves only this function, so the
// caller's loop goes on.
void expectSoundFactorList(Number n) {
    const Factors factors = primeFactors(n);
    ASSERT_FALSE(factors.empty()) << n;
    ASSERT_TRUE(std::is_sorted(factors.begin(), factors.end())) << n;
    Wide product = 1;
    for (const Number factor : factors) {
        ASSERT_TRUE(isPrimeNumber(factor) && factor > 1) << n << ": " << factor;
        product *= factor;
    }
    ASSERT_TRUE(product == n) << n;
    const PrimalityResult check = isPrimeWithDivisor(n);
    if (factors.size() == 1) {
        ASSERT_TRUE(check.isPrime) << n;
    } else {
        // The list is known to be sorted by now, so front() is the smallest factor: 12 gives {2,
        // 2, 3} and divisor 2.
        ASSERT_EQ(check.isDivisibleBy, factors.front()) << n;
    }
}

TEST(Factorization, RandomNumbersOfEverySize) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 3000; ++i) {
        const int bits = 2 + i % 63;
        // Setting the top bit gives n exactly this many bits: 2 bits yield 2 or 3, and 64 bits
        // shift by 0.
        const Number n = (random() >> (64 - bits)) | (Number{1} << (bits - 1));
        expectSoundFactorList(n);
    }
}

TEST(Factorization, ProductsOfTwoLargePrimes) {
    std::mt19937_64 random(99);
    for (int i = 0; i < 200; ++i) {
        const int bits = 20 + i % 13; // prime factors of 20 to 32 bits
        Number p = random() >> (64 - bits);
        Number q = random() >> (64 - bits);
        while (!isPrimeNumber(p)) {
            ++p;
        }
        while (!isPrimeNumber(q)) {
            ++q;
        }
        const Number n = p * q;
        // p and q are drawn in no order, while the factors come back ascending.
        EXPECT_EQ(primeFactors(n), (Factors{std::min(p, q), std::max(p, q)})) << n;
    }
}

TEST(FactorTexts, SuperscriptTableHasTheTenDigits) {
    const SuperscriptTable& table = superscriptDigits();
    // The superscripts of 1, 2 and 3 lie outside the U+2070 run, so adding the digit to a base
    // would not give them.
    const SuperscriptTable expected{
        {"0", "\u2070"}, {"1", "\u00b9"}, {"2", "\u00b2"}, {"3", "\u00b3"}, {"4", "\u2074"},
        {"5", "\u2075"}, {"6", "\u2076"}, {"7", "\u2077"}, {"8", "\u2078"}, {"9", "\u2079"}};
    EXPECT_EQ(table, expected);
}

struct TextCase {
    Factors factors;
    std::vector<std::string> texts;
};

class FactorTextTable : public testing::TestWithParam<TextCase> {};

TEST_P(FactorTextTable, GroupsAscendingWithSuperscriptExponents) {
    EXPECT_EQ(makeFactorTexts(GetParam().factors, superscriptDigits()), GetParam().texts);
}

// An exponent of 1 is left out, and longer exponents are written digit by digit. Input need not be
// sorted: {7, 3, 7} puts 3 first and joins the sevens.
INSTANTIATE_TEST_SUITE_P(
    Examples, FactorTextTable,
    testing::Values(TextCase{{2, 2, 3}, {"2\u00b2", "3"}},
                    TextCase{{2, 2, 2, 3, 3, 5}, {"2\u00b3", "3\u00b2", "5"}},
                    TextCase{Factors(10, 2), {"2\u00b9\u2070"}}, TextCase{{1}, {"1"}},
                    TextCase{Factors(63, 2), {"2\u2076\u00b3"}}, TextCase{{}, {}},
                    TextCase{{7, 3, 7}, {"3", "7\u00b2"}},
                    TextCase{{3, 5, 17, 257, 641, 65537, 6700417},
                             {"3", "5", "17", "257", "641", "65537", "6700417"}},
                    TextCase{{4294967291, 4294967291}, {"4294967291\u00b2"}}));

} // namespace
} // namespace quorvex
