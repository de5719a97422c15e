#include "cli/progress_line.hpp"
#include "fake_channels.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace quorvex::cli {
namespace {

using std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

class ProgressLineTest : public ::testing::Test {
protected:
    ProgressLine::Clock clock() {
        return [this] { return now_; };
    }
    void advance(milliseconds step) { now_ += step; }

    testing::StringOutput terminal_{true};
    TimePoint now_{};
};

TEST_F(ProgressLineTest, ShowsNothingForShortWork) {
    {
        ProgressLine line(terminal_, true, "listing primes,", clock());
        advance(milliseconds(900));
        line.update(0.5, 10);
    }
    EXPECT_EQ(terminal_.text(), "");
}

TEST_F(ProgressLineTest, ShowsLongWorkSpacedOutAndWipesItAtTheEnd) {
    {
        ProgressLine line(terminal_, true, "listing primes,", clock());
        advance(milliseconds(1000));
        line.update(0.25, 7);
        advance(milliseconds(50));
        line.update(0.3, 8); // Too soon after the last redraw.
        advance(milliseconds(100));
        line.update(0.5, 9);
        EXPECT_EQ(terminal_.writes(), 2U);
    }
    EXPECT_EQ(terminal_.text(),
              "\r\033[Kquorvex: listing primes, [#####...............] 25%, 7 primes, 7/s, "
              "0:03 left (Ctrl-C stops)"
              "\r\033[Kquorvex: listing primes, [##########..........] 50%, 9 primes, 8/s, "
              "0:01 left (Ctrl-C stops)"
              "\r\033[K");
}

TEST_F(ProgressLineTest, DisabledWritesNothing) {
    ProgressLine line(terminal_, false, "counting primes,", clock());
    advance(milliseconds(5000));
    line.update(0.5, 1);
    line.clear();
    EXPECT_EQ(terminal_.text(), "");
}

TEST(ProgressTextTest, BarRateAndTimeLeft) {
    using std::chrono::seconds;
    const std::vector<std::tuple<double, std::uint64_t, seconds, std::string>> cases{
        {0.0, 0, seconds(0), "[....................] 0%, 0 primes"},
        {0.05, 9999, seconds(1), "[#...................] 5%, 9999 primes, 9999/s, 0:19 left"},
        {0.5, 50847534, seconds(2), "[##########..........] 50%, 50.8M primes, 25.4M/s, 0:02 left"},
        {0.001, 123456789, seconds(10),
         "[....................] 0%, 123.5M primes, 12.3M/s, 2:46:30 left"},
        {1.0, 4118054813ULL, seconds(60),
         "[####################] 100%, 4118.1M primes, 68.6M/s, 0:00 left"},
        {1.5, 1, seconds(1), "[####################] 100%, 1 primes, 1/s, 0:00 left"},
    };
    for (const auto& [fraction, found, elapsed, text] : cases) {
        EXPECT_EQ(progressText(fraction, found, elapsed), text);
    }
}

TEST(RangeFractionTest, PositionThroughTheRange) {
    EXPECT_DOUBLE_EQ(rangeFraction(10, 20, 15), 0.5);
    EXPECT_DOUBLE_EQ(rangeFraction(10, 20, 5), 0.0);
    EXPECT_DOUBLE_EQ(rangeFraction(10, 20, 25), 1.0);
    EXPECT_DOUBLE_EQ(rangeFraction(7, 7, 7), 0.0);
    EXPECT_NEAR(rangeFraction(0, 18446744073709551615ULL, 9223372036854775808ULL), 0.5, 1e-9);
}

} // namespace
} // namespace quorvex::cli
