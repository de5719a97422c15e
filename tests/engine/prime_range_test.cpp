#include "allocation_counter.hpp"
#include "engine/primality.hpp"
#include "engine/prime_range.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <stop_token>
#include <thread>

namespace quorvex {
namespace {

using List = std::vector<Number>;

std::vector<Number> listByTest(Number lower, Number upper) {
    std::vector<Number> list;
    for (Number n = lower;; ++n) {
        if (isPrimeNumber(n)) {
            list.push_back(n);
        }
        if (n == upper) {
            return list;
        }
    }
}

struct RangeCase {
    Number lower;
    Number upper;
    List primes;
};

class RangeTable : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeTable, ListsCountsAndVisits) {
    const RangeCase& c = GetParam();
    EXPECT_EQ(primesInRange(c.lower, c.upper), c.primes);
    EXPECT_EQ(countPrimesInRange(c.lower, c.upper), c.primes.size());
    List visited;
    EXPECT_TRUE(visitPrimesInRange(c.lower, c.upper, [&](std::span<const Number> batch) {
        visited.insert(visited.end(), batch.begin(), batch.end());
        return true;
    }));
    EXPECT_EQ(visited, c.primes);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, RangeTable,
    testing::Values(
        RangeCase{1, 10, {1, 2, 3, 5, 7}}, RangeCase{0, 10, {1, 2, 3, 5, 7}}, RangeCase{0, 0, {}},
        RangeCase{0, 1, {1}}, RangeCase{1, 1, {1}}, RangeCase{2, 2, {2}}, RangeCase{4, 4, {}},
        RangeCase{24, 28, {}}, RangeCase{90, 100, {97}}, RangeCase{7, 11, {7, 11}},
        RangeCase{5, 7, {5, 7}},
        // The primes of the segments' starting patterns, and the first after them.
        RangeCase{100, 170, {101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167}},
        RangeCase{6, 6, {}}, RangeCase{29, 31, {29, 31}},
        RangeCase{kLargestPrime, kHighestNumber, {kLargestPrime}},
        RangeCase{kHighestNumber, kHighestNumber, {}},
        RangeCase{kHighestNumber - 1000,
                  kHighestNumber,
                  {kHighestNumber - 944, kHighestNumber - 934, kHighestNumber - 898,
                   kHighestNumber - 896, kHighestNumber - 844, kHighestNumber - 842,
                   kHighestNumber - 824, kHighestNumber - 742, kHighestNumber - 502,
                   kHighestNumber - 452, kHighestNumber - 424, kHighestNumber - 362,
                   kHighestNumber - 352, kHighestNumber - 322, kHighestNumber - 278,
                   kHighestNumber - 256, kHighestNumber - 188, kHighestNumber - 178,
                   kHighestNumber - 94,  kHighestNumber - 82,  kHighestNumber - 58}}));

TEST(PrimeRange, WindowBelowTwoToTheSixtyFourAgreesWithTheTest) {
    const Number lower = kHighestNumber - 1'000'000 + 1;
    const List primes = primesInRange(lower, kHighestNumber);
    EXPECT_EQ(primes, listByTest(lower, kHighestNumber));
    EXPECT_EQ(countPrimesInRange(lower, kHighestNumber), primes.size());
}

// Ranges high up are pre-sieved and tested, ranges lower down fully sieved; both must
// agree with the test, also across segment boundaries (a segment spans about 10^6 numbers).
TEST(PrimeRange, RangesAtManyHeightsAgreeWithTheTest) {
    std::mt19937_64 random(31337);
    for (int i = 0; i < 120; ++i) {
        const int bits = 10 + i % 55;
        const Number lower = random() >> (64 - bits);
        const Number width = random() % (i % 10 == 0 ? 2'500'000 : 20'000);
        const Number upper = lower > kHighestNumber - width ? kHighestNumber : lower + width;
        const List primes = primesInRange(lower, upper);
        ASSERT_EQ(primes, listByTest(lower, upper)) << lower << ".." << upper;
        ASSERT_EQ(countPrimesInRange(lower, upper), primes.size()) << lower << ".." << upper;
    }
}

// Windows high up are pre-sieved and the survivors tested in batches; numbers that fool
// the base-2 test must still be dropped there.
TEST(PrimeRange, StrongPseudoprimesInsideTestedWindowsAreDropped) {
    std::vector<Number> pseudoprimes{341550071728321ULL, 3825123056546413051ULL, 3474749660383ULL,
                                     2152302898747ULL};
    // Chernick numbers (6k+1)(12k+1)(18k+1) from about 2^40 up.
    for (Number k = 2000; k < 190000 && pseudoprimes.size() < 16; ++k) {
        const Number a = 6 * k + 1, b = 12 * k + 1, c = 18 * k + 1;
        if (isPrimeNumber(a) && isPrimeNumber(b) && isPrimeNumber(c)) {
            pseudoprimes.push_back(a * b * c);
        }
    }
    ASSERT_GT(pseudoprimes.size(), 8U);
    for (const Number n : pseudoprimes) {
        const List primes = primesInRange(n - 600, n + 600);
        ASSERT_EQ(primes, listByTest(n - 600, n + 600)) << n;
        ASSERT_EQ(std::count(primes.begin(), primes.end(), n), 0) << n;
        ASSERT_EQ(countPrimesInRange(n, n), 0U) << n;
    }
}

// A range spanning several sieve segments (each covers millions of numbers) gives the same
// primes as its pieces, each of which fits one segment.
TEST(PrimeRange, WideRangesAgreeWithTheirPieces) {
    // Fully sieved with small or large segments, pre-sieved with tested survivors, and fully
    // sieved with sieving primes made afresh for each segment (in one segment and in
    // several), whose pieces are tested or sieved that way too.
    const std::pair<Number, Number> ranges[] = {{1'000'000'000'000ULL, 17'000'000},
                                                {Number{1} << 44, 17'000'000},
                                                {Number{1} << 62, 8'000'000},
                                                {10'000'000'000'000'000ULL, 40'000'000},
                                                {Number{1} << 50, 150'000'000}};
    for (const auto& [lower, width] : ranges) {
        const List whole = primesInRange(lower, lower + width);
        List pieces;
        const Number piece = width / 10;
        for (Number a = lower; a <= lower + width; a += piece + 1) {
            const List part = primesInRange(a, std::min(a + piece, lower + width));
            pieces.insert(pieces.end(), part.begin(), part.end());
        }
        EXPECT_EQ(whole, pieces) << lower;
        EXPECT_EQ(countPrimesInRange(lower, lower + width), whole.size()) << lower;
    }
}

TEST(PrimeRange, CountsOfKnownRanges) {
    EXPECT_EQ(countPrimesInRange(1, 100'000'000), 5'761'456U); // pi(10^8) and 1
    EXPECT_EQ(countPrimesInRange(1'000'000'000'000ULL, 1'000'010'000'000ULL),
              countPrimesInRange(1'000'000'000'000ULL, 1'000'004'999'999ULL) +
                  countPrimesInRange(1'000'005'000'000ULL, 1'000'010'000'000ULL));
}

TEST(PrimeRange, VisitStopsWhenTheSinkSaysSo) {
    int batches = 0;
    const bool finished = visitPrimesInRange(1, 100'000'000, [&](std::span<const Number> batch) {
        EXPECT_FALSE(batch.empty());
        return ++batches < 3;
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(batches, 3);
}

TEST(PrimeRange, VisitDeliversAscendingBatches) {
    Number last = 0;
    std::uint64_t total = 0;
    visitPrimesInRange(1'000'000'000, 1'050'000'000, [&](std::span<const Number> batch) {
        for (const Number n : batch) {
            EXPECT_GT(n, last);
            last = n;
        }
        total += batch.size();
        return true;
    });
    EXPECT_EQ(total, countPrimesInRange(1'000'000'000, 1'050'000'000));
}

// Several threads sieve pieces ahead; the sink must still see the very same batches' primes,
// in order, on the calling thread, and counts must not depend on the thread count.
struct ThreadedCase {
    Number lower;
    Number upper;
};

class ThreadedRange : public testing::TestWithParam<ThreadedCase> {};

TEST_P(ThreadedRange, StreamAndCountDoNotDependOnThreads) {
    const auto [lower, upper] = GetParam();
    List single;
    visitPrimesInRange(lower, upper, [&](std::span<const Number> batch) {
        single.insert(single.end(), batch.begin(), batch.end());
        return true;
    });
    const std::thread::id caller = std::this_thread::get_id();
    for (const unsigned threads : {2U, 3U, 5U}) {
        List streamed;
        bool onCaller = true;
        EXPECT_TRUE(visitPrimesInRange(
            lower, upper,
            [&](std::span<const Number> batch) {
                onCaller = onCaller && std::this_thread::get_id() == caller;
                streamed.insert(streamed.end(), batch.begin(), batch.end());
                return true;
            },
            threads));
        EXPECT_TRUE(onCaller) << threads;
        EXPECT_EQ(streamed, single) << threads;
        EXPECT_EQ(countPrimesInRange(lower, upper, threads), single.size()) << threads;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heights, ThreadedRange,
    testing::Values(ThreadedCase{0, 40'000'000}, ThreadedCase{5, 3'000'000},
                    ThreadedCase{1'000'000'000'000ULL, 1'000'070'000'000ULL},
                    ThreadedCase{(Number{1} << 62) - 9'000'000, (Number{1} << 62) + 9'000'000},
                    ThreadedCase{kHighestNumber - 2'000'000, kHighestNumber},
                    // Threads share every segment, each with a band
                    // of the sieving primes, from a piece's start on.
                    ThreadedCase{(Number{1} << 50) - 1'000, (Number{1} << 50) + 20'000'000},
                    ThreadedCase{1'000'000'000'000'000'000ULL, 1'000'000'000'050'000'000ULL}));

TEST(PrimeRange, ThreadedCountOfAWideSievedRangeMatchesOneThread) {
    const Number lower = 1'000'000'000'000ULL;
    const Number upper = lower + 300'000'000;
    const std::uint64_t one = countPrimesInRange(lower, upper, 1);
    EXPECT_EQ(countPrimesInRange(lower, upper, 2), one);
    EXPECT_EQ(countPrimesInRange(lower, upper, 7), one);
}

// Low down the threads sieve pieces of their own; high up they share every segment in bands.
TEST(PrimeRange, ThreadedVisitStopsAndPassesOnTheSinksException) {
    for (const Number lower : {Number{1}, Number{1} << 50}) {
        int batches = 0;
        EXPECT_FALSE(visitPrimesInRange(
            lower, lower + 200'000'000, [&](std::span<const Number>) { return ++batches < 3; }, 3));
        EXPECT_EQ(batches, 3) << lower;
        EXPECT_THROW(visitPrimesInRange(
                         lower, lower + 200'000'000,
                         [](std::span<const Number>) -> bool { throw std::runtime_error("full"); },
                         2),
                     std::runtime_error);
    }
}

TEST(PrimeRange, HugeListIsRefusedWithoutBuildingIt) {
    const std::uint64_t before = testing_support::allocatedBytes();
    try {
        (void)primesInRange(1, kHighestNumber);
        FAIL() << "expected TooManyPrimesError";
    } catch (const TooManyPrimesError& error) {
        // pi(2^64) is about 4.25e17; the reported figure is a bound close to it.
        EXPECT_GT(error.approximateCount(), 425'000'000'000'000'000ULL);
        EXPECT_LT(error.approximateCount(), 450'000'000'000'000'000ULL);
    }
    EXPECT_LT(testing_support::allocatedBytes() - before, 1U << 20);
    EXPECT_THROW((void)primesInRange(kHighestNumber / 2, kHighestNumber), TooManyPrimesError);
}

TEST(PrimeRange, ARequestedStopEndsTheListEarlyWithAPrefix) {
    std::stop_source stop;
    stop.request_stop();
    const List stopped = primesInRange(1, 100'000'000, stop.get_token());
    // One batch at most: far fewer than the 5,761,456 primes of the range.
    EXPECT_LT(stopped.size(), 1'000'000U);
    const List full = primesInRange(1, 10'000'000);
    ASSERT_LE(stopped.size(), full.size());
    EXPECT_TRUE(std::equal(stopped.begin(), stopped.end(), full.begin()));
    // A stop that is never requested changes nothing.
    EXPECT_EQ(primesInRange(1, 10'000'000, std::stop_source().get_token()), full);
    // It also ends the count that names a refused list's length: no refusal, no primes.
    EXPECT_TRUE(primesInRange(0, 10'000'000'000'000ULL, stop.get_token()).empty());
    // High up, placing the sieving primes up to 2^32 takes seconds before the first batch:
    // the stop is looked at while they are placed, so nothing of the range is sieved.
    EXPECT_TRUE(
        primesInRange(kHighestNumber - 1'000'000'000, kHighestNumber, stop.get_token()).empty());
    EXPECT_FALSE(visitPrimesInRange(
        kHighestNumber - 1'000'000'000, kHighestNumber,
        [](std::span<const Number>) { return true; }, 1, stop.get_token()));
}

TEST(PrimeRange, ARefusedListThatIsQuickToCountNamesTheExactCount) {
    try {
        (void)primesInRange(0, 10'000'000'000'000ULL);
        FAIL() << "expected TooManyPrimesError";
    } catch (const TooManyPrimesError& error) {
        EXPECT_EQ(error.approximateCount(), 346'065'536'840ULL); // pi(10^13) and 1
    }
}

} // namespace
} // namespace quorvex
