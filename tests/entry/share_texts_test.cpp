/*
 * Checks the sentences in which results are shared, and the number list placed inside some of
 * them. numberListText joins the numbers; factorsShareText and primesBetweenShareText put such a
 * list after an opening that depends on the count. primesBetweenLeadText gives that opening alone,
 * so it must match the full text up to the list.
 */
#include "entry/share_texts.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace quorvex {
namespace {

// Numbers keep the order and repeats they are given in: the last case stays descending. An empty
// list gives an empty text.
TEST(NumberListTextTest, SeparatesWithCommaAndSpaceWithoutBrackets) {
    EXPECT_EQ(numberListText(std::vector<Number>{2, 3, 5}), "2, 3, 5");
    EXPECT_EQ(numberListText(std::vector<Number>{2, 2, 3}), "2, 2, 3");
    EXPECT_EQ(numberListText(std::vector<Number>{7}), "7");
    EXPECT_EQ(numberListText(std::vector<Number>{}), "");
    EXPECT_EQ(numberListText(std::vector<Number>{18446744073709551557ULL, 0}),
              "18446744073709551557, 0");
}

TEST(ShareTextTest, CheckSentences) {
    EXPECT_EQ(primeShareText(1), "The number 1 is prime");
    EXPECT_EQ(primeShareText(18446744073709551557ULL), "The number 18446744073709551557 is prime");
    EXPECT_EQ(notPrimeShareText(91, 7), "The number 91 is not prime, as it divides by 7");
}

TEST(ShareTextTest, FactorsCountRepeatsAndAlwaysSayFactors) {
    EXPECT_EQ(factorsShareText(12, std::vector<Number>{2, 2, 3}),
              "The number 12 has 3 factors\nThey are: 2, 2, 3");
    EXPECT_EQ(factorsShareText(7, std::vector<Number>{7}),
              "The number 7 has 1 factors\nThey are: 7");
    // 2^63 is the 64-bit number with the most prime factors. The parentheses matter: vector{63, 2}
    // would hold just the two numbers 63 and 2.
    const std::vector<Number> twos(63, 2);
    const std::string text = factorsShareText(9223372036854775808ULL, twos);
    EXPECT_TRUE(text.starts_with("The number 9223372036854775808 has 63 factors\nThey are: 2, 2"));
    EXPECT_TRUE(text.ends_with(", 2, 2"));
    // After the opening come 63 digits and 62 separators of two characters, 187 in all.
    EXPECT_EQ(text.size(),
              std::string("The number 9223372036854775808 has 63 factors\nThey are: ").size() + 63 +
                  62 * 2);
}

// The number of primes picks the form: none, exactly one, or a counted list.
TEST(ShareTextTest, PrimesBetweenHasThreeForms) {
    EXPECT_EQ(primesBetweenShareText(24, 28, {}), "There are no primes between\n24\nand\n28");
    EXPECT_EQ(primesBetweenShareText(20, 25, std::vector<Number>{23}),
              "The only prime between\n20\nand\n25\nis\n23");
    EXPECT_EQ(primesBetweenShareText(1, 10, std::vector<Number>{1, 2, 3, 5, 7}),
              "There are 5 primes between\n1\nand\n10\nThey are:\n1, 2, 3, 5, 7");
}

TEST(ShareTextTest, LeadTextIsWhatPrecedesTheList) {
    const std::vector<Number> primes{7, 11};
    EXPECT_EQ(primesBetweenLeadText(7, 11, primes.size()) + numberListText(primes),
              primesBetweenShareText(7, 11, primes));
    EXPECT_EQ(primesBetweenLeadText(90, 100, 1), "The only prime between\n90\nand\n100\nis\n");
    // With a count of 0 no list follows, so the lead is already the whole text.
    EXPECT_EQ(primesBetweenLeadText(24, 28, 0), primesBetweenShareText(24, 28, {}));
}

TEST(ShareTextTest, NextAndPreviousSentences) {
    EXPECT_EQ(nextPrimeShareText(13, 17), "The next prime above 13 is 17");
    EXPECT_EQ(previousPrimeShareText(3, 2), "The previous prime below 3 is 2");
    EXPECT_EQ(previousPrimeShareText(18446744073709551615ULL, 18446744073709551557ULL),
              "The previous prime below 18446744073709551615 is 18446744073709551557");
    // The opening words are used as given, so the caller supplies the space after them.
    EXPECT_EQ(primeRelationText("Between ", 1, 2), "Between 1 is 2");
}

TEST(ShareTextTest, RandomResultTitle) {
    EXPECT_EQ(randomResultTitle(3), "Your 3-digit Random Prime");
    EXPECT_EQ(randomResultTitle(20), "Your 20-digit Random Prime");
}

} // namespace
} // namespace quorvex
