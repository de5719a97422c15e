#include "cli/progress_line.hpp"
#include "fake_channels.hpp"

#include <chrono>
#include <gtest/gtest.h>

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
              "\r\033[Kquorvex: listing primes, 25%, 7 primes so far (Ctrl-C stops)"
              "\r\033[Kquorvex: listing primes, 50%, 9 primes so far (Ctrl-C stops)"
              "\r\033[K");
}

TEST_F(ProgressLineTest, DisabledWritesNothing) {
    ProgressLine line(terminal_, false, "counting primes,", clock());
    advance(milliseconds(5000));
    line.update(0.5, 1);
    line.clear();
    EXPECT_EQ(terminal_.text(), "");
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
