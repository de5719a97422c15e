#include "cli/list_command.hpp"

#include "cli/cli_tuning.hpp"
#include "cli/command_entry.hpp"
#include "cli/progress_line.hpp"
#include "engine/prime_range.hpp"
#include "entry/list_entry.hpp"
#include "entry/share_texts.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quorvex::cli {

namespace {

// The threads asked for, or every core.
unsigned threadCount(const CommandRequest& request) {
    return request.threads != 0 ? request.threads
                                : std::max(1U, std::thread::hardware_concurrency());
}

// Keeps what the engine last told of a count, for the thread that draws the line.
class CountReports final : public ProgressObserver {
public:
    void advanced(double fraction, std::optional<std::uint64_t> found) override {
        fraction_.store(fraction, std::memory_order_relaxed);
        found_.store(found.value_or(kUnknown), std::memory_order_relaxed);
        told_.store(true, std::memory_order_release);
    }

    Progress latest() const {
        if (!told_.load(std::memory_order_acquire)) {
            return {};
        }
        const std::uint64_t found = found_.load(std::memory_order_relaxed);
        return {fraction_.load(std::memory_order_relaxed),
                found == kUnknown ? std::nullopt : std::optional(found)};
    }

private:
    static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};
    std::atomic<double> fraction_{0};
    std::atomic<std::uint64_t> found_{kUnknown};
    std::atomic<bool> told_{false};
};

// Counts on a thread of its own while this one redraws the progress line, so that the line
// moves (and tells the time so far) even while the engine has nothing new to report.
std::uint64_t countShowingProgress(PrimeRange range, OutputChannel& terminal, unsigned threads) {
    ProgressLine line(terminal, true, "counting primes,");
    CountReports reports;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::uint64_t count = 0;
    std::exception_ptr failure;
    const std::jthread counting([&] {
        try {
            count = countPrimesInRange(range.lower, range.upper, threads, &reports);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        finished.notify_one();
    });
    for (std::unique_lock lock(mutex);
         !finished.wait_for(lock, kProgressInterval, [&] { return done; });) {
        lock.unlock();
        line.show(reports.latest());
        lock.lock();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return count;
}

std::uint64_t countRange(PrimeRange range, const ListProgress& progress, unsigned threads) {
    if (!progress.whileCounting) {
        return countPrimesInRange(range.lower, range.upper, threads);
    }
    return countShowingProgress(range, progress.terminal, threads);
}

void writeCount(AnswerWriter& answers, PrimeRange range, std::uint64_t count) {
    OutputBuffer& out = answers.out();
    if (answers.format() == OutputFormat::json) {
        out.append("{\"from\":");
        out.appendNumber(range.lower);
        out.append(",\"to\":");
        out.appendNumber(range.upper);
        out.append(",\"count\":");
        out.appendNumber(count);
        out.append('}');
    } else {
        out.appendNumber(count);
    }
    out.endLine();
}

// A progress line that a thread of its own redraws while the work on this one has nothing
// new to tell: high up, placing the sieving primes takes seconds before the first primes
// come, and the line still starts after its delay, as a count's does.
class TickingLine {
public:
    TickingLine(OutputChannel& terminal, bool enabled, std::string_view activity)
        : line_(terminal, enabled, activity) {
        if (enabled) {
            ticker_ = std::jthread([this](const std::stop_token& stop) { tick(stop); });
        }
    }

    void update(double fraction, std::uint64_t found) {
        const std::lock_guard lock(mutex_);
        progress_ = {fraction, found};
        line_.show(progress_);
    }
    // Wipes the line for good.
    void clear() {
        ticker_ = {}; // stops and joins
        line_.clear();
    }

private:
    void tick(const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        for (;;) {
            // Wakes early only for the stop.
            ticked_.wait_for(lock, stop, kProgressInterval, [] { return false; });
            if (stop.stop_requested()) {
                return;
            }
            line_.show(progress_);
        }
    }

    std::mutex mutex_;
    std::condition_variable_any ticked_;
    ProgressLine line_;
    Progress progress_;
    std::jthread ticker_; // last, so that it ends before what it uses
};

// Streams the primes from `start` to the end of `whole` to `write`, one batch at a time, until
// the output fails; the progress line counts from the start of `whole`.
template <typename Write>
void streamPrimes(PrimeRange whole, Number start, ProgressLine& line, std::uint64_t foundBefore,
                  OutputBuffer& out, unsigned threads, Write write) {
    std::uint64_t found = foundBefore;
    visitPrimesInRange(
        start, whole.upper,
        [&](std::span<const Number> batch) {
            for (const Number prime : batch) {
                write(prime);
            }
            found += batch.size();
            line.update(rangeFraction(whole.lower, whole.upper, batch.back()), found);
            return out.ok();
        },
        threads);
}

void writePlain(PrimeRange range, OutputBuffer& out, ProgressLine& line, unsigned threads) {
    streamPrimes(range, range.lower, line, 0, out, threads, [&out](Number prime) {
        out.appendNumber(prime);
        out.endLine();
    });
}

void writeJson(PrimeRange range, OutputBuffer& out, ProgressLine& line, unsigned threads) {
    out.append("{\"from\":");
    out.appendNumber(range.lower);
    out.append(",\"to\":");
    out.appendNumber(range.upper);
    out.append(",\"primes\":[");
    std::uint64_t count = 0;
    streamPrimes(range, range.lower, line, 0, out, threads, [&out, &count](Number prime) {
        if (count++ != 0) {
            out.append(',');
        }
        out.appendNumber(prime);
    });
    out.append("],\"count\":");
    out.appendNumber(count);
    out.append('}');
    out.endLine();
}

void writeSentence(PrimeRange range, OutputBuffer& out, ProgressLine& line,
                   const ListProgress& progress, unsigned threads) {
    // Most lists are short: gather them and write the sentence in one go. Nothing is written
    // to standard output meanwhile, so the line may show even where the primes go to a
    // terminal.
    std::vector<Number> held;
    bool overflowed = false;
    TickingLine gathering(progress.terminal, progress.whileCounting, "listing primes,");
    visitPrimesInRange(range.lower, range.upper, [&](std::span<const Number> batch) {
        held.insert(held.end(), batch.begin(), batch.end());
        gathering.update(rangeFraction(range.lower, range.upper, batch.back()), held.size());
        overflowed = held.size() >= kListSentenceBufferLimit;
        return !overflowed;
    });
    gathering.clear();
    if (!overflowed) {
        out.append(primesBetweenShareText(range.lower, range.upper, held));
        out.endLine();
        return;
    }
    // A long list: the sentence starts with the count, so count first, then stream the rest.
    const std::uint64_t total = countRange(range, progress, threads);
    out.append(primesBetweenLeadText(range.lower, range.upper, total));
    out.append(numberListText(held));
    if (held.back() < range.upper) {
        streamPrimes(range, held.back() + 1, line, held.size(), out, threads, [&out](Number prime) {
            out.append(", ");
            out.appendNumber(prime);
        });
    }
    out.endLine();
}

// The range the operands ask for: A and B, or 1 and N for a single N. Each end may be an
// expression; its value then goes through the pair rule in its place.
std::optional<PrimeRange> listRange(const std::vector<std::string>& operands,
                                    AnswerWriter& answers) {
    const bool fromOne = operands.size() == 1;
    const std::array<std::string_view, 2> texts{fromOne ? std::string_view("1") : operands[0],
                                                operands.back()};
    const std::array<CommandEntry, 2> ends{parseCommandEntry(texts[0]),
                                           parseCommandEntry(texts[1])};
    std::array<std::string, 2> values;
    for (std::size_t index = 0; index < ends.size(); ++index) {
        values[index] = ends[index].result.ok() ? std::to_string(ends[index].result.number())
                                                : std::string(texts[index]);
    }
    const ListEntryResult entry = parseListEntry(values[0], values[1]);
    if (entry.ok()) {
        return orderRange(entry.pair());
    }
    const AlertReason reason = entry.failure().reason;
    // A bad or zero end is named; the other reasons concern the pair.
    RefusedEntry refused;
    for (std::size_t index = 0; index < ends.size(); ++index) {
        const bool atFault = reason == AlertReason::notNumeric
                                 ? !ends[index].result.ok()
                                 : reason == AlertReason::notPositive && values[index] == "0";
        if (atFault) {
            refused = {"argument", fromOne ? 1 : index + 1, texts[index], false,
                       ends[index].oversize};
            break;
        }
    }
    answers.refused(reason, 0, refused);
    return std::nullopt;
}

} // namespace

int runListCommand(const CommandRequest& request, AnswerWriter& answers,
                   const ListProgress& progress) {
    const std::optional<PrimeRange> range = listRange(request.operands, answers);
    if (!range) {
        return kExitEntryRefused;
    }
    if (request.countOnly) {
        writeCount(answers, *range, countRange(*range, progress, threadCount(request)));
        return kExitSuccess;
    }
    ProgressLine line(progress.terminal, progress.whileStreaming, "listing primes,");
    switch (answers.format()) {
    case OutputFormat::plain:
        writePlain(*range, answers.out(), line, threadCount(request));
        break;
    case OutputFormat::json:
        writeJson(*range, answers.out(), line, threadCount(request));
        break;
    case OutputFormat::sentence:
        writeSentence(*range, answers.out(), line, progress, threadCount(request));
        break;
    }
    return kExitSuccess;
}

} // namespace quorvex::cli
