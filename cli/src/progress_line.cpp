#include "cli/progress_line.hpp"

#include "cli/cli_tuning.hpp"
#include "cli/interrupt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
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
    const std::string line = "\r\033[Kquorvex: " + std::string(activity_) + " " +
                             progressText(fraction, found, now - started_) + " (Ctrl-C stops)";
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

namespace {

// 1234 as "1234", 1234567 as "1.2M": a rate keeps its width as it grows.
std::string compactCount(double count) {
    constexpr std::array<const char*, 4> kSuffixes{"", "k", "M", "G"};
    std::size_t suffix = 0;
    while (count >= 10000.0 && suffix + 1 < kSuffixes.size()) {
        count /= 1000.0;
        ++suffix;
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), suffix == 0 ? "%.0f%s" : "%.1f%s", count,
                  kSuffixes[suffix]);
    return text.data();
}

// Seconds as "m:ss", or "h:mm:ss" from an hour up.
std::string clockTime(std::uint64_t seconds) {
    std::array<char, 32> text{};
    if (seconds >= 3600) {
        std::snprintf(text.data(), text.size(), "%llu:%02llu:%02llu",
                      static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned long long>(seconds / 60 % 60),
                      static_cast<unsigned long long>(seconds % 60));
    } else {
        std::snprintf(text.data(), text.size(), "%llu:%02llu",
                      static_cast<unsigned long long>(seconds / 60),
                      static_cast<unsigned long long>(seconds % 60));
    }
    return text.data();
}

} // namespace

std::string progressText(double fraction, std::uint64_t found,
                         std::chrono::steady_clock::duration elapsed) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    const auto filled = static_cast<std::size_t>(fraction * kProgressBarWidth);
    const double seconds = std::chrono::duration<double>(elapsed).count();
    std::string text = "[" + std::string(filled, '#') +
                       std::string(kProgressBarWidth - filled, '.') + "] " +
                       std::to_string(static_cast<int>(fraction * 100.0)) + "%, " +
                       compactCount(static_cast<double>(found)) + " primes";
    if (seconds > 0.0) {
        text += ", " + compactCount(static_cast<double>(found) / seconds) + "/s";
    }
    if (fraction > 0.0) {
        text += ", " +
                clockTime(static_cast<std::uint64_t>(
                    std::llround(seconds * (1.0 - fraction) / fraction))) +
                " left";
    }
    return text;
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
