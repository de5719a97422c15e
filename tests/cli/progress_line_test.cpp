/*
 * Checks when a progress line is drawn, what it says and how it shortens, using a clock and a
 * terminal width that the tests set by hand. The fixture hands both to a ProgressLine as
 * callbacks, so a test moves time on between calls without sleeping, then compares the text and
 * the number of writes that reached a string output. Several tests keep the line in an inner
 * block, because its destructor writes the last wipe and has to run before the text is compared.
 * The remaining tests call progressLineText and rangeFraction directly, with the elapsed time and
 * width as arguments.
 */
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
    // The callback reads now_ through the fixture, so a line made earlier still sees each later
    // advance().
    ProgressLine::Clock clock() {
        return [this] { return now_; };
    }
    ProgressLine::Columns columns() {
        return [this] { return columns_; };
    }
    void advance(milliseconds step) { now_ += step; }

    testing::StringOutput terminal_{true};
    TimePoint now_{};
    // Wide enough for the longest report, so nothing is shortened unless a test sets a smaller
    // width first.
    std::size_t columns_ = 200;
};

TEST_F(ProgressLineTest, ShowsNothingForShortWork) {
    {
        // The block ends the line before the check, which also shows that a line that never drew
        // leaves no wipe behind.
        ProgressLine line(terminal_, true, "listing primes,", clock(), columns());
        advance(milliseconds(900));
        line.update(0.5, 10);
    }
    EXPECT_EQ(terminal_.text(), "");
}

TEST_F(ProgressLineTest, ShowsLongWorkSpacedOutAndWipesItAtTheEnd) {
    {
        ProgressLine line(terminal_, true, "listing primes,", clock(), columns());
        advance(milliseconds(1000));
        // A quarter done in 1 s leaves three more quarters, so 0:03, and 7 primes in 1 s give 7/s.
        line.update(0.25, 7);
        advance(milliseconds(50));
        line.update(0.3, 8); // Too soon after the last redraw.
        advance(milliseconds(100));
        // Now 1.15 s have passed, 150 ms after the last redraw: 9 / 1.15 is 7.8, shown as 8/s, and
        // the other half needs another 1.15 s, shown as 0:01.
        line.update(0.5, 9);
        // A wipe and the text after it count as one write, and the update that came too soon made
        // none.
        EXPECT_EQ(terminal_.writes(), 2U);
    }
    EXPECT_EQ(terminal_.text(),
              "\r\033[Kquorvex: listing primes, [#####...............] 25%, 7 primes, 7/s, "
              "0:03 left (Ctrl-C stops)"
              "\r\033[Kquorvex: listing primes, [##########..........] 50%, 9 primes, 8/s, "
              "0:01 left (Ctrl-C stops)"
              "\r\033[K");
}

TEST_F(ProgressLineTest, TheSameTextIsNotDrawnAgain) {
    ProgressLine line(terminal_, true, "counting primes,", clock(), columns());
    advance(milliseconds(1000));
    // With neither a fraction nor a count, the elapsed time is the only part that can change.
    line.show({});
    advance(milliseconds(200));
    line.show({}); // still "0:01 so far"
    EXPECT_EQ(terminal_.writes(), 1U);
    // This brings the elapsed time to 2.1 s, so the text changes from 0:01 to 0:02 and is drawn
    // again.
    advance(milliseconds(900));
    line.show({});
    EXPECT_EQ(terminal_.writes(), 2U);
}

TEST_F(ProgressLineTest, DisabledWritesNothing) {
    ProgressLine line(terminal_, false, "counting primes,", clock(), columns());
    // Well past the first second, so the false flag alone keeps the line silent.
    advance(milliseconds(5000));
    line.update(0.5, 1);
    line.clear();
    EXPECT_EQ(terminal_.text(), "");
}

// At every width the line stays left of the last column, which would wrap it and add a line
// at every redraw; the least useful parts give way first.
TEST(ProgressLineTextTest, FitsEveryWidth) {
    using std::chrono::seconds;
    const Progress listing{0.25, 274'300'000};
    const Progress throughPi{0.5, std::nullopt};
    const Progress untold{};
    // All cases have run for 10 s: a quarter done leaves 30 s, and 274.3M primes make 27.4M/s. The
    // width is inclusive, as the text for 30 columns is exactly 30 characters long.
    const std::vector<std::tuple<Progress, std::size_t, std::string>> cases{
        {listing, 200,
         "quorvex: listing primes, [#####...............] 25%, 274.3M primes, 27.4M/s, 0:30 "
         "left (Ctrl-C stops)"},
        {listing, 79,
         "quorvex: listing primes, [#####...............] 25%, 274.3M primes, 0:30 left"},
        {listing, 60, "listing primes, [#####...............] 25%, 0:30 left"},
        {listing, 45, "listing primes, [##........] 25%, 0:30 left"},
        {listing, 40, "listing primes, 25%, 0:30 left"},
        {listing, 30, "listing primes, 25%, 0:30 left"},
        {listing, 20, "listing primes, 25%,"},
        {throughPi, 79,
         "quorvex: counting primes, [##########..........] 50%, 0:10 left (Ctrl-C stops)"},
        {untold, 79, "quorvex: counting primes, 0:10 so far (Ctrl-C stops)"},
        {untold, 30, "counting primes, 0:10 so far"},
    };
    for (const auto& [progress, width, text] : cases) {
        const std::string_view activity =
            progress.found ? std::string_view("listing primes,") : "counting primes,";
        const std::string line = progressLineText(activity, progress, seconds(10), width);
        EXPECT_EQ(line, text) << width;
        EXPECT_LE(line.size(), width);
    }
    // Widths between the cases above, down to a single column, are checked for length only.
    for (std::size_t width = 1; width <= 120; ++width) {
        EXPECT_LE(progressLineText("listing primes,", listing, seconds(10), width).size(), width);
    }
}

TEST_F(ProgressLineTest, StaysLeftOfTheLastColumn) {
    columns_ = 80;
    {
        ProgressLine line(terminal_, true, "listing primes,", clock(), columns());
        advance(milliseconds(1000));
        // The full report would take over 100 characters here, so parts have to give way to stay
        // within 79.
        line.update(0.001, 274'300'000);
    }
    const std::string written = terminal_.text();
    ASSERT_EQ(written.rfind("\r\033[K", 0), 0U);
    // A wipe is 4 bytes long. One stands before the text and the destructor adds one after it,
    // hence 4 off the front and 8 off the length.
    const std::string shown = written.substr(4, written.size() - 8);
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    EXPECT_LE(shown.size(), 79U) << shown;
    EXPECT_EQ(shown.rfind("quorvex: listing primes, [", 0), 0U) << shown;
}

// The whole report on a wide terminal: bar, percentage, primes, rate and the time left at
// that rate, however long the estimate (an hour-long clock, then days, then years).
TEST(ProgressLineTextTest, BarRateAndTimeLeft) {
    using std::chrono::seconds;
    // The time left is elapsed * (1 - fraction) / fraction: 0.001 after 10 s gives 9990 s, or
    // 2:46:30. Hours still show at 97:12:45, while about 103 hours become 4 days. At fraction 0
    // and no elapsed time there is nothing to divide by, so rate and time left are absent, and a
    // fraction above 1 counts as 1.
    const std::vector<std::tuple<double, std::uint64_t, seconds, std::string>> cases{
        {0.0, 0, seconds(0), "[....................] 0%, 0 primes"},
        {0.05, 9999, seconds(1), "[#...................] 5%, 9999 primes, 9999/s, 0:19 left"},
        {0.5, 50847534, seconds(2), "[##########..........] 50%, 50.8M primes, 25.4M/s, 0:02 left"},
        {0.001, 123456789, seconds(10),
         "[....................] 0%, 123.5M primes, 12.3M/s, 2:46:30 left"},
        {1e-4, 1000, seconds(35), "[....................] 0%, 1000 primes, 29/s, 97:12:45 left"},
        {1e-4, 1000, seconds(37), "[....................] 0%, 1000 primes, 27/s, 4 days left"},
        {1e-6, 1000, seconds(86), "[....................] 0%, 1000 primes, 12/s, 995 days left"},
        {1e-6, 1000, seconds(100), "[....................] 0%, 1000 primes, 10/s, 3 years left"},
        {1e-15, 7, seconds(10), "[....................] 0%, 7 primes, 1/s, 316.9M years left"},
        {1e-300, 7, seconds(10), "[....................] 0%, 7 primes, 1/s, over 1G years left"},
        {1.0, 4118054813ULL, seconds(60),
         "[####################] 100%, 4118.1M primes, 68.6M/s, 0:00 left"},
        {1.5, 1, seconds(1), "[####################] 100%, 1 primes, 1/s, 0:00 left"},
    };
    for (const auto& [fraction, found, elapsed, text] : cases) {
        EXPECT_EQ(progressLineText("listing primes,", {fraction, found}, elapsed, 200),
                  "quorvex: listing primes, " + text + " (Ctrl-C stops)");
    }
}

TEST(RangeFractionTest, PositionThroughTheRange) {
    EXPECT_DOUBLE_EQ(rangeFraction(10, 20, 15), 0.5);
    EXPECT_DOUBLE_EQ(rangeFraction(10, 20, 5), 0.0);
    EXPECT_DOUBLE_EQ(rangeFraction(10, 20, 25), 1.0);
    // A range of one number has no length to divide by, and counts as not yet begun.
    EXPECT_DOUBLE_EQ(rangeFraction(7, 7, 7), 0.0);
    EXPECT_NEAR(rangeFraction(0, 18446744073709551615ULL, 9223372036854775808ULL), 0.5, 1e-9);
}

} // namespace
} // namespace quorvex::cli
