// Every answer of the engine below one million against plain trial division.

#include "engine/factorization.hpp"
#include "engine/primality.hpp"
#include "engine/prime_range.hpp"
#include "engine/prime_search.hpp"
#include "reference.hpp"

#include <gtest/gtest.h>
#include <random>

namespace quorvex {
namespace {

constexpr std::uint64_t kLimit = 1'000'000;

// Builds one table of smallest divisors by trial division and shares it between the tests, since
// filling it is too slow to repeat for each of them. An entry of 0 marks a prime, 1 included.
class ReferenceAgreement : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The extra 200 entries let the walk to the next prime run past the limit: from 999999 it
        // ends at 1000003.
        divisors_ = new std::vector<std::uint64_t>(kLimit + 200);
        for (std::uint64_t n = 0; n < divisors_->size(); ++n) {
            (*divisors_)[n] = reference::smallestDivisor(n);
        }
    }
    static void TearDownTestSuite() {
        delete divisors_;
        divisors_ = nullptr;
    }

    static bool prime(std::uint64_t n) { return (*divisors_)[n] == 0; }

    static std::vector<std::uint64_t> referenceList(std::uint64_t lower, std::uint64_t upper) {
        std::vector<std::uint64_t> list;
        for (std::uint64_t n = lower; n <= upper; ++n) {
            if (prime(n)) {
                list.push_back(n);
            }
        }
        return list;
    }

    static std::vector<std::uint64_t>* divisors_;
};

std::vector<std::uint64_t>* ReferenceAgreement::divisors_ = nullptr;

TEST_F(ReferenceAgreement, VerdictAndSmallestDivisor) {
    for (std::uint64_t n = 0; n < kLimit; ++n) {
        const PrimalityResult result = isPrimeWithDivisor(n);
        const std::uint64_t divisor = (*divisors_)[n];
        // 0 is expected as {0, false, 2} and 1 as {1, true, 0}.
        ASSERT_EQ(result, (PrimalityResult{n, divisor == 0, divisor})) << n;
        ASSERT_EQ(isPrimeNumber(n), divisor == 0) << n;
    }
}

TEST_F(ReferenceAgreement, FactorLists) {
    for (std::uint64_t n = 0; n < kLimit; ++n) {
        // 0 and 1 both expect an empty list, although 1 counts as prime. Repeated factors are
        // listed each time, so 12 gives 2, 2, 3.
        ASSERT_EQ(primeFactors(n), reference::factors(n)) << n;
    }
}

TEST_F(ReferenceAgreement, NextAndPreviousPrime) {
    std::optional<std::uint64_t> previous; // the largest prime below n
    for (std::uint64_t n = 0; n < kLimit; ++n) {
        ASSERT_EQ(findPreviousPrime(n), previous) << n;
        std::uint64_t next = n + 1;
        while (!prime(next)) {
            ++next;
        }
        ASSERT_EQ(findNextPrime(n), next) << n;
        // Updated only after n has been checked, so previous stays strictly below n; it is still
        // empty for 0 and 1.
        if (prime(n)) {
            previous = n;
        }
    }
}

TEST_F(ReferenceAgreement, WholeRangeListAndCount) {
    const std::vector<std::uint64_t> primes = primesInRange(1, kLimit);
    EXPECT_EQ(primes, referenceList(1, kLimit));
    // There are 78498 primes below one million, and 1 is counted as well.
    EXPECT_EQ(primes.size(), 78499U);
    EXPECT_EQ(countPrimesInRange(1, kLimit), 78499U);
}

TEST_F(ReferenceAgreement, ManySubRanges) {
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t a = random() % kLimit;
        // Every third range spans at most 39, narrow enough to hold no prime at all.
        const std::uint64_t width = i % 3 == 0 ? random() % 40 : random() % 5000;
        // Without the cap b could reach 1004998, past the end of the table.
        const std::uint64_t b = std::min(a + width, kLimit);
        const std::vector<std::uint64_t> expected = referenceList(a, b);
        ASSERT_EQ(primesInRange(a, b), expected) << a << ".." << b;
        ASSERT_EQ(countPrimesInRange(a, b), expected.size()) << a << ".." << b;
    }
}

} // namespace
} // namespace quorvex
