/*
 * Checks findNextPrime and findPreviousPrime in two ways. Two tables pair a start with the exact
 * answer expected, and a scan near the top of the range tests each number in the gaps on both
 * sides of a start with isPrimeNumber. Both searches are strict, so a prime start is not its own
 * answer, and 1 counts as a prime. An empty answer stands for no prime on that side.
 */
#include "engine/primality.hpp"
#include "engine/prime_search.hpp"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

using Answer = std::optional<Number>;

struct SearchCase {
    Number number;
    Answer answer;
};

class NextPrimeTable : public testing::TestWithParam<SearchCase> {};
TEST_P(NextPrimeTable, FindsTheSmallestPrimeAbove) {
    EXPECT_EQ(findNextPrime(GetParam().number), GetParam().answer);
}

// The row from 4294967291 to 4294967311 steps over 2^32, so a search that kept only 32 bits would
// fail it. From kLargestPrime upwards no larger prime fits, so the answer is empty rather than a
// wrapped number.
INSTANTIATE_TEST_SUITE_P(EdgeCases, NextPrimeTable,
                         testing::Values(SearchCase{0, 1}, SearchCase{1, 2}, SearchCase{2, 3},
                                         SearchCase{3, 5}, SearchCase{7, 11}, SearchCase{23, 29},
                                         SearchCase{24, 29}, SearchCase{48, 53}, SearchCase{89, 97},
                                         SearchCase{113, 127}, SearchCase{4294967291, 4294967311},
                                         SearchCase{kLargestPrime - 1, kLargestPrime},
                                         SearchCase{kHighestNumber - 82, kLargestPrime},
                                         SearchCase{kHighestNumber - 83, kHighestNumber - 82},
                                         SearchCase{kLargestPrime, std::nullopt},
                                         SearchCase{kLargestPrime + 1, std::nullopt},
                                         SearchCase{kHighestNumber - 1, std::nullopt},
                                         SearchCase{kHighestNumber, std::nullopt}));

class PreviousPrimeTable : public testing::TestWithParam<SearchCase> {};
TEST_P(PreviousPrimeTable, FindsTheLargestPrimeBelow) {
    EXPECT_EQ(findPreviousPrime(GetParam().number), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, PreviousPrimeTable,
                         testing::Values(SearchCase{0, std::nullopt}, SearchCase{1, std::nullopt},
                                         SearchCase{2, 1}, SearchCase{3, 2}, SearchCase{4, 3},
                                         SearchCase{5, 3}, SearchCase{8, 7}, SearchCase{25, 23},
                                         SearchCase{90, 89}, SearchCase{114, 113},
                                         SearchCase{4294967311, 4294967291},
                                         SearchCase{kHighestNumber, kLargestPrime},
                                         SearchCase{kLargestPrime, kHighestNumber - 82},
                                         SearchCase{kLargestPrime + 1, kLargestPrime}));

// Every candidate between n and the answer is composite, near the top of the range.
TEST(PrimeSearch, NoPrimeIsSkippedNearTheTop) {
    // Staying below kLargestPrime guarantees that a next prime exists, so the optional can be
    // dereferenced. The odd step makes the starts alternate between even and odd.
    for (Number n = kHighestNumber - 3000; n < kLargestPrime; n += 7) {
        const Number next = *findNextPrime(n);
        ASSERT_TRUE(isPrimeNumber(next));
        for (Number c = n + 1; c < next; ++c) {
            ASSERT_FALSE(isPrimeNumber(c)) << c;
        }
        const Number previous = *findPreviousPrime(n);
        ASSERT_TRUE(isPrimeNumber(previous));
        // n itself is left out, since the search is strict and n may be prime.
        for (Number c = previous + 1; c < n; ++c) {
            ASSERT_FALSE(isPrimeNumber(c)) << c;
        }
    }
}

} // namespace
} // namespace quorvex
