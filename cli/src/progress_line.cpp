#include "cli/progress_line.hpp"

#include "cli/cli_tuning.hpp"
#include "cli/interrupt.hpp"

#include <string>

namespace quorvex::cli {

ProgressLine::ProgressLine(OutputChannel& terminal, bool enabled, std::string_view activity,
                           Clock clock)
    : terminal_(terminal), enabled_(enabled), activity_(activity), clock_(std::move(clock)),
      started_(enabled ? clock_() : std::chrono::steady_clock::time_point{}) {}

ProgressLine::~ProgressLine() {
    clear();
}

void ProgressLine::update(double fraction, std::uint64_t found) {
    if (!enabled_) {
        return;
    }
    const auto now = clock_();
    if (now - started_ < kProgressDelay || (shown_ && now - lastDrawn_ < kProgressInterval)) {
        return;
    }
    const int percent = static_cast<int>(fraction * 100.0);
    const std::string line = "\r\033[Kquorvex: " + std::string(activity_) + " " +
                             std::to_string(percent) + "%, " + std::to_string(found) +
                             " primes so far (Ctrl-C stops)";
    lastDrawn_ = now;
    shown_ = true;
    setProgressLineShown(true);
    terminal_.write(line);
}

void ProgressLine::clear() {
    if (shown_) {
        terminal_.write("\r\033[K");
        shown_ = false;
        setProgressLineShown(false);
    }
}

double rangeFraction(std::uint64_t lower, std::uint64_t upper, std::uint64_t position) noexcept {
    if (upper <= lower || position <= lower) {
        return 0.0;
    }
    if (position >= upper) {
        return 1.0;
    }
    return static_cast<double>(position - lower) / static_cast<double>(upper - lower);
}

} // namespace quorvex::cli
