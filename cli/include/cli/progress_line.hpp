#pragma once

#include "cli/io_channels.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvex::cli {

// What long work has told so far: how far it has come and the primes it has found, each
// where it knows.
struct Progress {
    std::optional<double> fraction;
    std::optional<std::uint64_t> found;
};

// A one-line progress bar on a terminal, for long work only: nothing shows before the
// delay has passed, redraws are spaced out, the line never reaches the terminal's last
// column (which would wrap it onto a new line at every redraw), and it is wiped when the
// work ends.
class ProgressLine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // The terminal's width in columns, asked at every redraw so that a resize is followed.
    using Columns = std::function<std::size_t()>;

    // `enabled` false makes every call do nothing (standard error is not a terminal).
    ProgressLine(OutputChannel& terminal, bool enabled, std::string_view activity,
                 Clock clock = &std::chrono::steady_clock::now,
                 Columns columns = &standardErrorColumns);
    ~ProgressLine();

    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // `fraction` of the work is done (0 to 1) and `found` primes have been seen so far.
    void update(double fraction, std::uint64_t found) { show({fraction, found}); }
    void show(const Progress& progress);
    // Wipes the line if it is showing.
    void clear();

    // The width of the terminal on standard error; 80 where it cannot be told.
    static std::size_t standardErrorColumns();

private:
    OutputChannel& terminal_;
    bool enabled_;
    std::string_view activity_;
    Clock clock_;
    Columns columns_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastDrawn_;
    std::string lastLine_;
    bool shown_ = false;
};

// The whole line after "quorvex: " and the activity, in at most `width` characters: the
// least useful parts give way first (the Ctrl-C hint, the rate, the program's name, the
// primes found, half the bar, the bar), and what still does not fit is cut.
std::string progressLineText(std::string_view activity, const Progress& progress,
                             std::chrono::steady_clock::duration elapsed, std::size_t width);

// How far `position` is through [lower, upper], from 0 to 1.
double rangeFraction(std::uint64_t lower, std::uint64_t upper, std::uint64_t position) noexcept;

} // namespace quorvex::cli
