#include "engine/prime_range.hpp"
#include "prime_count.hpp"

#include <gtest/gtest.h>
#include <random>

namespace quorvex {
namespace {

using detail::primePi;
using detail::sievePrimeCount;

struct PiCase {
    Number x;
    std::uint64_t pi;
};

class KnownPi : public testing::TestWithParam<PiCase> {};

TEST_P(KnownPi, CombinatorialCountGivesTheKnownValue) {
    EXPECT_EQ(primePi(GetParam().x), GetParam().pi);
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
                    PiCase{10'000'000'000'000ULL, 346'065'536'839ULL}));

// The counter's pieces change at cubes, squares and the leaf bound; differences of pi
// across such points and at random heights must match a sieve of the gap between them.
TEST(PrimePi, DifferencesMatchTheSieveOfTheGap) {
    const std::pair<Number, Number> gaps[] = {
        {9'999'000, 10'001'000},      // where the counter takes over
        {999'999'999, 1'000'000'001}, // 1000^3
        {1'000'003ULL * 1'000'003 - 5, 1'000'003ULL * 1'000'003 + 5}, // a prime's square
        {(Number{1} << 36) - 3'000'000, (Number{1} << 36) + 3'000'000},
        {123'456'789'012ULL, 123'466'789'012ULL}};
    for (const auto& [a, b] : gaps) {
        EXPECT_EQ(primePi(b) - primePi(a), sievePrimeCount(a + 1, b)) << a << ".." << b;
    }
    std::mt19937_64 random(2718);
    for (int i = 0; i < 12; ++i) {
        const Number a = 10'000'000 + random() % 400'000'000'000ULL;
        const Number b = a + random() % 2'000'000;
        ASSERT_EQ(primePi(b) - primePi(a), sievePrimeCount(a + 1, b)) << a << ".." << b;
    }
}

// Wide ranges go to the counter, narrow ones to the sieve; both count 1 as a prime.
struct WideCase {
    Number lower;
    Number upper;
};

class WideRange : public testing::TestWithParam<WideCase> {};

TEST_P(WideRange, CounterAgreesWithTheSieve) {
    const auto [lower, upper] = GetParam();
    ASSERT_TRUE(detail::countsCombinatorially(lower, upper));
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
