#include "count_tables.hpp"
#include "engine/prime_range.hpp"
#include "prime_count.hpp"
#include "range_count.hpp"
#include "tuning.hpp"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <stop_token>
#include <thread>

namespace quorvex {
namespace {

using detail::sievePrimeCount;

// pi(x) where no stop can come, so there is always a count.
std::uint64_t primePi(Number x, unsigned threads = 1) {
    return detail::primePi(x, threads).value();
}

struct PiCase {
    Number x;
    std::uint64_t pi;
};

class KnownPi : public testing::TestWithParam<PiCase> {};

TEST_P(KnownPi, CombinatorialCountGivesTheKnownValueOnAnyNumberOfThreads) {
    for (const unsigned threads : {1U, 2U, 4U}) {
        EXPECT_EQ(primePi(GetParam().x, threads), GetParam().pi) << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(
    PowersAndEdges, KnownPi,
    testing::Values(PiCase{0, 0}, PiCase{1, 0}, PiCase{2, 1}, PiCase{10, 4}, PiCase{100, 25},
                    PiCase{1'000'000, 78'498}, PiCase{10'000'000, 664'579},
                    PiCase{100'000'000, 5'761'455}, PiCase{1'000'000'000, 50'847'534},
                    PiCase{Number{1} << 32, 203'280'221}, PiCase{10'000'000'000ULL, 455'052'511},
                    PiCase{100'000'000'000ULL, 4'118'054'813ULL},
                    PiCase{1'000'000'000'000ULL, 37'607'912'018ULL},
                    PiCase{Number{1} << 40, 41'203'088'796ULL},
                    PiCase{10'000'000'000'000ULL, 346'065'536'839ULL},
                    PiCase{Number{1} << 44, 597'116'381'732ULL},
                    PiCase{100'000'000'000'000ULL, 3'204'941'750'802ULL},
                    PiCase{Number{1} << 47, 4'461'632'979'717ULL}));

// The highest known values take a few seconds each: one thread count, where alpha has grown.
class HighKnownPi : public testing::TestWithParam<PiCase> {};

TEST_P(HighKnownPi, CombinatorialCountGivesTheKnownValue) {
    EXPECT_EQ(primePi(GetParam().x, 2), GetParam().pi);
}

INSTANTIATE_TEST_SUITE_P(Highest, HighKnownPi,
                         testing::Values(PiCase{1'000'000'000'000'000ULL, 29'844'570'422'669ULL},
                                         PiCase{Number{1} << 50, 33'483'379'603'407ULL}));

// The counter's pieces change at cubes, squares and the leaf bound; differences of pi
// across such points and at random heights must match a sieve of the gap between them.
TEST(PrimePi, DifferencesMatchTheSieveOfTheGap) {
    const std::pair<Number, Number> gaps[] = {
        {9'999'000, 10'001'000},      // where the counter takes over
        {999'999'999, 1'000'000'001}, // 1000^3
        {1'000'003ULL * 1'000'003 - 5, 1'000'003ULL * 1'000'003 + 5}, // a prime's square
        {(Number{1} << 36) - 3'000'000, (Number{1} << 36) + 3'000'000},
        {123'456'789'012ULL, 123'466'789'012ULL},
        {100'000'000'000'000ULL - 5'000, 100'000'000'000'000ULL + 5'000}}; // where alpha grows
    for (const auto& [a, b] : gaps) {
        EXPECT_EQ(primePi(b) - primePi(a), sievePrimeCount(a + 1, b)) << a << ".." << b;
    }
    std::mt19937_64 random(2718);
    for (int i = 0; i < 12; ++i) {
        const Number a = 10'000'000 + random() % 400'000'000'000ULL;
        const Number b = a + random() % 2'000'000;
        const unsigned threads = 1 + i % 3;
        ASSERT_EQ(primePi(b, threads) - primePi(a, threads), sievePrimeCount(a + 1, b))
            << a << ".." << b << " on " << threads << " threads";
    }
}

// Threads sieve the segments of [1, x / y] and the pieces of P2's quotients on their own;
// the last segment may be full, hold a single number, or be the only one. Each x below puts
// x / y next to the end of a segment (y = alpha x^(1/3)), and up to 16 threads share few items.
TEST(PrimePi, SegmentEndsAndSpareThreadsChangeNothing) {
    const auto leafBound = [](Number x) {
        return static_cast<Number>(tuning::kLeafAlphaLow *
                                   std::floor(std::cbrt(static_cast<double>(x))));
    };
    std::vector<Number> heights = {tuning::kCombinatorialFrom, tuning::kCombinatorialFrom + 1};
    for (const Number segments : {1, 2, 3}) {
        const Number end = segments * 2 * tuning::kPhiSegmentBitsMin;
        for (const Number limit : {end - 1, end, end + 1}) {
            // x / y = limit, found by a few rounds of x = limit * y(x) from x^(2/3) = alpha limit.
            auto x = static_cast<Number>(
                std::pow(tuning::kLeafAlphaLow * static_cast<double>(limit), 1.5));
            for (int round = 0; round < 4; ++round) {
                x = limit * leafBound(x) + leafBound(x) / 2;
            }
            ASSERT_EQ(x / leafBound(x), limit);
            heights.push_back(x);
        }
    }
    for (const Number x : heights) {
        const std::uint64_t one = primePi(x, 1);
        EXPECT_EQ(one - primePi(x - 5000, 1), sievePrimeCount(x - 4999, x)) << x;
        for (const unsigned threads : {2U, 3U, 16U}) {
            EXPECT_EQ(primePi(x, threads), one) << x << " on " << threads << " threads";
        }
    }
}

// The leaves' bound comes from the integer cube root, which must stay exact where one more
// cubed passes 2^64.
TEST(IntegerCubeRoot, IsExactAtCubesAndAtTheTop) {
    for (const Number root : {Number{1}, Number{2}, Number{1'000}, Number{2'097'151},
                              Number{2'642'244}, Number{2'642'245}}) {
        const Number cube = root * root * root;
        EXPECT_EQ(detail::integerCubeRoot(cube), root);
        EXPECT_EQ(detail::integerCubeRoot(cube - 1), root - 1);
    }
    EXPECT_EQ(detail::integerCubeRoot(0), 0U);
    EXPECT_EQ(detail::integerCubeRoot(kHighestNumber), 2'642'245U);
    EXPECT_EQ(detail::integerCubeRoot(Number{1} << 63), 2'097'152U);
}

// The leaves divide by multiplication; every numerator, the largest and those next to a
// multiple included, must give the quotient a division gives.
TEST(Divider, AgreesWithDivisionForEveryNumerator) {
    std::mt19937_64 random(31);
    for (const Number d : {Number{3}, Number{17}, Number{641}, Number{65'537}, Number{10'000'019},
                           Number{4'294'967'291ULL}, Number{1'000'000'000'039ULL}}) {
        const detail::Divider divider(d);
        const Number top = kHighestNumber / d * d;
        for (const Number n :
             {Number{0}, Number{1}, d - 1, d, d + 1, top - 1, top, kHighestNumber}) {
            EXPECT_EQ(divider.divide(n), n / d) << n << " / " << d;
        }
        for (int i = 0; i < 10'000; ++i) {
            const Number n = random() >> (random() % 64);
            ASSERT_EQ(divider.divide(n), n / d) << n << " / " << d;
        }
    }
}

// Every wide range up to 2^64 - 1 goes through pi: a sieve of [1, 10^18] takes hours.
TEST(RangeCount, WideRangesUpToTheTopAreCountedThroughPi) {
    EXPECT_TRUE(detail::countsThroughPi(1, 1'000'000'000'000'000'001ULL));
    EXPECT_TRUE(detail::countsThroughPi(1, kHighestNumber));
    EXPECT_TRUE(detail::countsThroughPi(Number{1} << 63, kHighestNumber));
    EXPECT_FALSE(detail::countsThroughPi(kHighestNumber - 1'000'000'000, kHighestNumber));
}

// A stop reaches every thread: the count ends long before its work would, without an answer.
TEST(RangeCount, AStopEndsACountThroughPiOnEveryThread) {
    std::stop_source stopper;
    std::optional<std::uint64_t> counted{0};
    const auto started = std::chrono::steady_clock::now();
    {
        const std::jthread counting([&] {
            counted = detail::countRange(1, 100'000'000'000'000'000ULL, 2, stopper.get_token());
        });
        stopper.request_stop();
    }
    EXPECT_EQ(counted, std::nullopt);
    // The whole count takes minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    const std::stop_source stopped;
    stopped.request_stop();
    EXPECT_EQ(detail::countRange(1, 10'000'000'000ULL, 2, stopped.get_token()), std::nullopt);
    EXPECT_EQ(detail::countRange(1, 10'000'000'000ULL, 2), 455'052'511U);
    // Below the combinatorial method's start pi sieves, and a stop still leaves no count.
    EXPECT_EQ(detail::primePi(1'000'000, 2, stopped.get_token()), std::nullopt);
}

// Wide ranges go to the counter, narrow ones to the sieve; both count 1 as a prime.
struct WideCase {
    Number lower;
    Number upper;
};

class WideRange : public testing::TestWithParam<WideCase> {};

TEST_P(WideRange, CounterAgreesWithTheSieve) {
    const auto [lower, upper] = GetParam();
    ASSERT_TRUE(detail::countsThroughPi(lower, upper));
    const std::uint64_t holdsOne = lower <= 1 ? 1 : 0;
    EXPECT_EQ(countPrimesInRange(lower, upper), sievePrimeCount(lower, upper) + holdsOne);
}

INSTANTIATE_TEST_SUITE_P(Ranges, WideRange,
                         testing::Values(WideCase{0, 2'000'000'000}, WideCase{1, 1'500'000'001},
                                         WideCase{2, 1'000'000'000}, WideCase{3, 900'000'007},
                                         WideCase{400'000'000, 1'600'000'000},
                                         WideCase{999'999'999, 2'200'000'000}));

TEST(CountPrimesInRange, WideRangesHoldingOneCountIt) {
    EXPECT_EQ(countPrimesInRange(0, 10'000'000'000ULL), 455'052'512U);
    EXPECT_EQ(countPrimesInRange(1, 10'000'000'000ULL), 455'052'512U);
    EXPECT_EQ(countPrimesInRange(2, 10'000'000'000ULL), 455'052'511U);
    EXPECT_EQ(countPrimesInRange(10'000'000'001ULL, 100'000'000'000ULL),
              4'118'054'813ULL - 455'052'511ULL);
}

} // namespace
} // namespace quorvex
