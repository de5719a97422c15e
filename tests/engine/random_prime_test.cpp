/*
 * Checks how a random prime of a given digit count is made: randomStartRange gives the allowed
 * starts, uniformRandom turns random words into a number in an inclusive range, and randomPrime
 * returns the first prime at or above such a start. Sources with chosen words make the result
 * predictable, so those tests compare exact values. The seeded generator and the system source
 * serve for properties only, such as primality and digit count.
 */
#include "engine/primality.hpp"
#include "engine/prime_search.hpp"
#include "engine/random_prime.hpp"

#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>

namespace quorvex {
namespace {

// Hands out the given words in order; fails the test if asked for more.
class ScriptedSource : public RandomSource {
public:
    explicit ScriptedSource(std::initializer_list<std::uint64_t> words) : words_(words) {}
    std::uint64_t nextWord() override {
        if (words_.empty()) {
            ADD_FAILURE() << "the source ran dry";
            // ADD_FAILURE records the failure without leaving the function, so a word still has to
            // be returned.
            return 0;
        }
        const std::uint64_t word = words_.front();
        words_.pop_front();
        return word;
    }
    std::size_t left() const { return words_.size(); }

private:
    std::deque<std::uint64_t> words_;
};

// Never runs dry, but a word that uniformRandom rejects would come back for good, so it must be
// one that is kept for the span in use.
class ConstantSource : public RandomSource {
public:
    explicit ConstantSource(std::uint64_t word) : word_(word) {}
    std::uint64_t nextWord() override { return word_; }

private:
    std::uint64_t word_;
};

class GeneratorSource : public RandomSource {
public:
    std::uint64_t nextWord() override { return generator_(); }

private:
    std::mt19937_64 generator_{424242};
};

std::size_t digitsOf(Number n) {
    return std::to_string(n).size();
}

TEST(RandomStartRange, TellingRows) {
    // The highest start is 7 because the next prime after it is 11, which has two digits.
    EXPECT_EQ(randomStartRange(1), (StartRange{2, 7}));
    EXPECT_EQ(randomStartRange(2), (StartRange{10, 90}));
    EXPECT_EQ(randomStartRange(3), (StartRange{100, 900}));
    EXPECT_EQ(randomStartRange(19), (StartRange{1000000000000000000ULL, 9000000000000000000ULL}));
    // Nine times 10^19 does not fit in 64 bits, so this row breaks the pattern the loop below
    // checks.
    EXPECT_EQ(randomStartRange(20), (StartRange{10000000000000000000ULL, 18446744073709550615ULL}));
    for (int n = 2; n <= 19; ++n) {
        const StartRange range = randomStartRange(n);
        std::string low(static_cast<std::size_t>(n), '0');
        std::string high = low;
        low[0] = '1';
        high[0] = '9';
        EXPECT_EQ(std::to_string(range.low), low);
        EXPECT_EQ(std::to_string(range.high), high);
    }
    EXPECT_THROW(randomStartRange(0), std::invalid_argument);
    EXPECT_THROW(randomStartRange(21), std::invalid_argument);
}

TEST(UniformRandom, FullSpanTakesOneRawWord) {
    ScriptedSource source{0x0123456789ABCDEFULL};
    // The span here is 2^64, which wraps to 0 in 64 bits, so the word itself is the answer.
    EXPECT_EQ(uniformRandom(0, kHighestNumber, source), 0x0123456789ABCDEFULL);
    EXPECT_EQ(source.left(), 0U);
}

TEST(UniformRandom, MultiplyAndRejectRedrawsOnlyBelowTheThreshold) {
    // span 3: threshold (2^64 - 3) mod 3 = 1. Word 0 gives low half 0 < 1: drawn again.
    ScriptedSource rejected{0, Number{1} << 63};
    // The second word, 2^63, times 3 is 2^64 + 2^63: the high half is 1, so the result is 10 + 1.
    EXPECT_EQ(uniformRandom(10, 12, rejected), 11U);
    EXPECT_EQ(rejected.left(), 0U);
    // Word 1 gives low half 3, not below the threshold: kept, r = 0.
    ScriptedSource kept{1, 99};
    EXPECT_EQ(uniformRandom(10, 12, kept), 10U);
    EXPECT_EQ(kept.left(), 1U);
    // The highest word gives the top of the range.
    ScriptedSource top{kHighestNumber};
    EXPECT_EQ(uniformRandom(10, 12, top), 12U);
    ScriptedSource single{5};
    EXPECT_EQ(uniformRandom(kHighestNumber, kHighestNumber, single), kHighestNumber);
}

TEST(RandomPrime, OneDigitDistributionOverEveryStart) {
    // Word k * floor(2^64 / 6) + 2^58 makes the start 2 + k.
    std::map<Number, int> counts;
    for (Number k = 0; k < 6; ++k) {
        ScriptedSource source{k * (kHighestNumber / 6) + (Number{1} << 58)};
        ++counts[randomPrime(1, source)];
    }
    // The starts 2, 3, 4, 5, 6, 7 lead to 2, 3, 5, 5, 7, 7.
    EXPECT_EQ(counts, (std::map<Number, int>{{2, 1}, {3, 1}, {5, 2}, {7, 2}}));
}

TEST(RandomPrime, LowestAndHighestStartForEveryDigitCount) {
    for (int digits = 1; digits <= 20; ++digits) {
        const StartRange range = randomStartRange(digits);
        // Word 1 gives a low half equal to the span, which is above any remainder modulo the span,
        // so it is kept at once for each digit count.
        ConstantSource lowest(1);               // r = 0
        ConstantSource highest(kHighestNumber); // r = span - 1
        const Number smallest = randomPrime(digits, lowest);
        const Number largest = randomPrime(digits, highest);
        // findNextPrime looks strictly above its argument, so subtracting 1 lets the start itself
        // be the answer when it is prime, as 7 is for one digit.
        EXPECT_EQ(smallest, digits == 1 ? 2 : *findNextPrime(range.low - 1)) << digits;
        EXPECT_EQ(largest, *findNextPrime(range.high - 1)) << digits;
        EXPECT_EQ(digitsOf(smallest), static_cast<std::size_t>(digits));
        EXPECT_EQ(digitsOf(largest), static_cast<std::size_t>(digits));
    }
    ConstantSource lowest(1), highest(kHighestNumber);
    EXPECT_EQ(randomPrime(2, lowest), 11U);
    EXPECT_EQ(randomPrime(2, highest), 97U);
    EXPECT_EQ(randomPrime(3, lowest), 101U);
    EXPECT_EQ(randomPrime(3, highest), 907U);
    EXPECT_EQ(randomPrime(4, highest), 9001U);
    EXPECT_EQ(randomPrime(19, highest), 9000000000000000041ULL);
    EXPECT_EQ(randomPrime(20, lowest), 10000000000000000051ULL);
    EXPECT_EQ(randomPrime(20, highest), 18446744073709550671ULL);
}

TEST(RandomPrime, ManyDrawsKeepTheirDigitCount) {
    GeneratorSource source;
    for (int round = 0; round < 50; ++round) {
        for (int digits = 1; digits <= 20; ++digits) {
            const Number prime = randomPrime(digits, source);
            ASSERT_TRUE(isPrimeNumber(prime)) << prime;
            ASSERT_EQ(digitsOf(prime), static_cast<std::size_t>(digits)) << prime;
            ASSERT_LE(prime, 18446744073709550671ULL);
        }
    }
}

TEST(RandomPrime, SystemSourceGivesPrimesAndVaryingWords) {
    for (int digits = 1; digits <= 20; ++digits) {
        const Number prime = randomPrime(digits);
        EXPECT_TRUE(isPrimeNumber(prime));
        EXPECT_EQ(digitsOf(prime), static_cast<std::size_t>(digits));
    }
    RandomSource& source = systemRandomSource();
    const std::uint64_t first = source.nextWord();
    bool varied = false;
    // One repeated word could be chance, so up to four more words are compared with the first.
    for (int i = 0; i < 4 && !varied; ++i) {
        varied = source.nextWord() != first;
    }
    EXPECT_TRUE(varied);
}

} // namespace
} // namespace quorvex
