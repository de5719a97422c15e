/*
 * Keeps one self-overwriting progress line on a terminal. show() decides by time whether to draw,
 * has progressLineText() compose a text that fits the current width, and writes it; clear() wipes
 * it. Whether a line is on screen is mirrored into the flag the interrupt handler reads, so both
 * methods change the two together. Nothing here locks, so callers on several threads must take
 * turns, as TickingLine does with its mutex.
 */
#include "cli/progress_line.hpp"

#include "cli/cli_tuning.hpp"
#include "cli/interrupt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace quorvex::cli {

// The start time comes from clock_, so the class must declare clock_ before started_. A disabled
// line never asks the clock.
ProgressLine::ProgressLine(OutputChannel& terminal, bool enabled, std::string_view activity,
                           Clock clock, Columns columns)
    : terminal_(terminal), enabled_(enabled), activity_(activity), clock_(std::move(clock)),
      columns_(std::move(columns)),
      started_(enabled ? clock_() : std::chrono::steady_clock::time_point{}) {}

ProgressLine::~ProgressLine() {
    // Also wipes the line when an exception ends the scope.
    clear();
}

void ProgressLine::show(const Progress& progress) {
    if (!enabled_) {
        return;
    }
    const auto now = clock_();
    // The first drawing waits for the delay, so short work shows nothing. lastDrawn_ means
    // something only once a line is shown, hence the shown_ test before it.
    if (now - started_ < kProgressDelay || (shown_ && now - lastDrawn_ < kProgressInterval)) {
        return;
    }
    // A character in the last column makes some terminals wrap at once: stay left of it.
    const std::size_t columns = columns_();
    // The width is asked for at each drawing, so a resized terminal is followed. Erasing first
    // keeps the tail of a longer old text from showing behind a shorter one.
    const std::string line = "\r\033[K" + progressLineText(activity_, progress, now - started_,
                                                           columns > 1 ? columns - 1 : 1);
    if (shown_ && line == lastLine_) {
        return; // the same text again would only cost the terminal a redraw
    }
    lastLine_ = line;
    lastDrawn_ = now;
    shown_ = true;
    // Set before the write: an interrupt in between then wipes an empty line instead of leaving a
    // drawn one. clear() goes the other way round for the same reason.
    setProgressLineShown(true);
    terminal_.write(line);
}

void ProgressLine::clear() {
    // Repeated calls write nothing, so the destructor may follow an explicit clear().
    if (shown_) {
        terminal_.write("\r\033[K");
        shown_ = false;
        setProgressLineShown(false);
    }
}

std::size_t ProgressLine::standardErrorColumns() {
    winsize size{};
    // A terminal may report zero columns; that gets the fallback too.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

namespace {

// 1234 as "1234", 1234567 as "1.2M": a rate keeps its width as it grows.
std::string compactCount(double count) {
    constexpr std::array<const char*, 4> kSuffixes{"", "k", "M", "G"};
    std::size_t suffix = 0;
    // Stops at the last suffix, so a larger count gains digits instead of running past the table.
    // 12345 gives "12.3k".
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

// An estimate of the time left, short however long: a clock up to 100 hours, then days, then
// years (a range near the top of the numbers may take ages, and the line must say so briefly).
std::string timeLeftText(double seconds) {
    constexpr double kDay = 86400.0;
    constexpr double kYear = 365.25 * kDay;
    // Negated so that NaN lands here too, and ends as "over 1G years"; llround below then gets
    // only values it can hold. 360000 seconds gives "4 days".
    if (!(seconds < 100.0 * 3600.0)) {
        if (seconds < 1000.0 * kDay) {
            return std::to_string(static_cast<int>(seconds / kDay)) + " days";
        }
        const double years = seconds / kYear;
        return years < 1e9 ? compactCount(years) + " years" : "over 1G years";
    }
    return clockTime(static_cast<std::uint64_t>(std::llround(std::max(seconds, 0.0))));
}

std::string percentText(double fraction) {
    // Cut, not rounded: 0.999 reads "99%".
    return std::to_string(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0)) + "%";
}

std::string barText(double fraction, std::size_t cells) {
    const auto filled =
        static_cast<std::size_t>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(cells));
    return "[" + std::string(filled, '#') + std::string(cells - filled, '.') + "] ";
}

// Which parts of a report to show; each step of fitting drops or shrinks one of them.
struct Parts {
    bool name = true;
    bool found = true;
    bool rate = true;
    bool hint = true;
    std::size_t barCells = kProgressBarWidth;
};

std::string reportText(std::string_view activity, const Progress& progress, double seconds,
                       const Parts& parts) {
    std::string text = parts.name ? "quorvex: " : "";
    text += activity;
    text += ' ';
    std::vector<std::string> stats;
    if (progress.fraction) {
        stats.push_back((parts.barCells > 0 ? barText(*progress.fraction, parts.barCells) : "") +
                        percentText(*progress.fraction));
    }
    if (progress.found && parts.found) {
        stats.push_back(compactCount(static_cast<double>(*progress.found)) + " primes");
    }
    // The average since the start, not the current pace.
    if (progress.found && parts.rate && seconds > 0.0) {
        stats.push_back(compactCount(static_cast<double>(*progress.found) / seconds) + "/s");
    }
    const double fraction = progress.fraction.value_or(0.0);
    if (fraction > 0.0) {
        // Assumes the pace so far holds: 30 seconds at 0.25 leave 30 * 0.75 / 0.25 = 90, shown as
        // "1:30 left". A fraction of zero gives no estimate.
        stats.push_back(timeLeftText(seconds * (1.0 - std::min(fraction, 1.0)) / fraction) +
                        " left");
    } else if (!progress.fraction) {
        stats.push_back(clockTime(static_cast<std::uint64_t>(seconds)) + " so far");
    }
    for (std::size_t i = 0; i < stats.size(); ++i) {
        text += (i == 0 ? "" : ", ") + stats[i];
    }
    return parts.hint ? text + " (Ctrl-C stops)" : text;
}

} // namespace

std::string progressLineText(std::string_view activity, const Progress& progress,
                             std::chrono::steady_clock::duration elapsed, std::size_t width) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    Parts parts;
    // Steps add up, in order of what is missed least; activity, percentage and time are never
    // dropped, only cut by the final substr.
    const std::array<void (*)(Parts&), 6> giveWay{
        [](Parts& p) { p.hint = false; },  [](Parts& p) { p.rate = false; },
        [](Parts& p) { p.name = false; },  [](Parts& p) { p.found = false; },
        [](Parts& p) { p.barCells /= 2; }, [](Parts& p) { p.barCells = 0; },
    };
    std::string text = reportText(activity, progress, seconds, parts);
    for (std::size_t step = 0; text.size() > width && step < giveWay.size(); ++step) {
        giveWay[step](parts);
        text = reportText(activity, progress, seconds, parts);
    }
    // The text is ASCII, so a byte is a column.
    return text.substr(0, width);
}

double rangeFraction(std::uint64_t lower, std::uint64_t upper, std::uint64_t position) noexcept {
    if (upper <= lower || position <= lower) {
        return 0.0;
    }
    if (position >= upper) {
        return 1.0;
    }
    // Subtracts as integers first, since doubles would blur neighbouring values high up. The
    // checks above rule out wrapping and a zero divisor.
    return static_cast<double>(position - lower) / static_cast<double>(upper - lower);
}

} // namespace quorvex::cli
