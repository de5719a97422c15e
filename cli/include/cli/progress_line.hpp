#pragma once

#include "cli/io_channels.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quorvex::cli {

// A one-line progress bar on a terminal, for long work only: nothing shows before the
// delay has passed, redraws are spaced out, and the line is wiped when the work ends.
class ProgressLine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `enabled` false makes every call do nothing (standard error is not a terminal).
    ProgressLine(OutputChannel& terminal, bool enabled, std::string_view activity,
                 Clock clock = &std::chrono::steady_clock::now);
    ~ProgressLine();

    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // `fraction` of the work is done (0 to 1) and `found` primes have been seen so far.
    void update(double fraction, std::uint64_t found);
    // Wipes the line if it is showing.
    void clear();

private:
    OutputChannel& terminal_;
    bool enabled_;
    std::string_view activity_;
    Clock clock_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastDrawn_;
    bool shown_ = false;
};

// The report itself: a bar, the percentage, the primes found, their rate and the time left
// at that rate ("[#####...] 25%, 7 primes, 7/s, 0:03 left").
std::string progressText(double fraction, std::uint64_t found,
                         std::chrono::steady_clock::duration elapsed);

// How far `position` is through [lower, upper], from 0 to 1.
double rangeFraction(std::uint64_t lower, std::uint64_t upper, std::uint64_t position) noexcept;

} // namespace quorvex::cli
