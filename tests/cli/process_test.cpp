#include "quorvex/version.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// The built executable, as CMake passes it.
constexpr const char* kQuorvex = QUORVEX_BINARY;

class Pipe {
public:
    Pipe() {
        if (pipe2(ends_.data(), O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe2 failed");
        }
    }
    // A pseudo-terminal in place of a pipe: its master end is read, its other end written.
    static Pipe terminal() {
        Pipe pipe;
        pipe.closeRead();
        pipe.closeWrite();
        pipe.ends_[0] = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (pipe.ends_[0] < 0 || grantpt(pipe.ends_[0]) != 0 || unlockpt(pipe.ends_[0]) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
        pipe.ends_[1] = ::open(ptsname(pipe.ends_[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (pipe.ends_[1] < 0) {
            throw std::runtime_error("cannot open the pseudo-terminal");
        }
        return pipe;
    }
    Pipe(Pipe&& other) noexcept : ends_(std::exchange(other.ends_, {-1, -1})) {}
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int read() const { return ends_[0]; }
    int write() const { return ends_[1]; }
    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }

private:
    void closeEnd(int index) {
        if (ends_[index] >= 0) {
            ::close(ends_[index]);
            ends_[index] = -1;
        }
    }
    std::array<int, 2> ends_{-1, -1};
};

// A running `quorvex` with its three standard streams on pipes.
// How the child finds SIGPIPE: as a shell leaves it, or ignored (`trap '' PIPE`).
enum class PipeSignal { standard, ignored };

struct Launch {
    PipeSignal pipeSignal = PipeSignal::standard;
    const char* program = kQuorvex;
    bool errorOnTerminal = false; // Standard error on a pseudo-terminal, not a pipe.
    // Standard output's reader is gone before the child starts, so its first write fails
    // however fast it is.
    bool outputClosed = false;
};

class QuorvexProcess {
public:
    explicit QuorvexProcess(const std::vector<std::string>& arguments, const Launch& launch = {})
        : error_(launch.errorOnTerminal ? Pipe::terminal() : Pipe()) {
        const char* const program = launch.program;
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input_.read(), STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output_.write(), STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, error_.write(), STDERR_FILENO);
        // Ctrl-C and a closed pipe act on the child as in a shell, even when this test runs
        // with them ignored. An ignored signal is inherited, so ignoring SIGPIPE here for the
        // moment of the spawn hands it to the child ignored.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        if (launch.pipeSignal == PipeSignal::standard) {
            sigaddset(&defaults, SIGPIPE);
        }
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        if (launch.outputClosed) {
            output_.closeRead();
        }
        const auto previous =
            launch.pipeSignal == PipeSignal::ignored ? std::signal(SIGPIPE, SIG_IGN) : SIG_ERR;
        const int failed =
            posix_spawnp(&pid_, program, &actions, &attributes, argv.data(), environ);
        if (previous != SIG_ERR) {
            std::signal(SIGPIPE, previous);
        }
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) {
            throw std::runtime_error(std::string("cannot start ") + program);
        }
        input_.closeRead();
        output_.closeWrite();
        error_.closeWrite();
    }

    ~QuorvexProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }

    // Writes `text` to standard input and closes it; the child reads while we write, and a
    // batch this size fits the pipe, so this does not block on the child's output.
    void feed(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t written = ::write(input_.write(), text.data() + done, text.size() - done);
            if (written < 0) {
                break;
            }
            done += static_cast<std::size_t>(written);
        }
        input_.closeWrite();
    }

    // Reads standard output until it holds at least `bytes` bytes, ends, or time runs out.
    void readOutputUntil(std::size_t bytes) {
        while (out_.size() < bytes && waitReadable(output_.read()) &&
               readSome(output_.read(), out_)) {
        }
    }

    // Reads standard error until it holds `text`, ends, or time runs out.
    void readErrorUntil(std::string_view text) {
        while (err_.find(text) == std::string::npos && waitReadable(error_.read()) &&
               readSome(error_.read(), err_)) {
        }
    }

    void closeOutput() { output_.closeRead(); }
    void signal(int number) const { ::kill(pid_, number); }

    // Drains both streams to their ends, then reaps the child. A child still running when
    // time runs out is killed, and timedOut() tells.
    void finish() {
        std::array<pollfd, 2> streams{{{output_.read(), POLLIN, 0}, {error_.read(), POLLIN, 0}}};
        for (;;) {
            int open = 0;
            for (pollfd& stream : streams) {
                open += stream.fd >= 0 ? 1 : 0;
            }
            if (open == 0) {
                break;
            }
            const int ready = ::poll(streams.data(), streams.size(), remainingMilliseconds());
            if (ready == 0) {
                timedOut_ = true;
                ::kill(pid_, SIGKILL);
                break;
            }
            for (pollfd& stream : streams) {
                if (stream.fd >= 0 && stream.revents != 0) {
                    std::string& sink = stream.fd == output_.read() ? out_ : err_;
                    if (!readSome(stream.fd, sink)) {
                        stream.fd = -1;
                    }
                }
            }
        }
        wait();
    }

    bool timedOut() const { return timedOut_; }
    int status() const { return status_; }
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    int remainingMilliseconds() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline_ - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }

    bool waitReadable(int fd) {
        pollfd stream{fd, POLLIN, 0};
        if (::poll(&stream, 1, remainingMilliseconds()) == 0) {
            timedOut_ = true;
            return false;
        }
        return true;
    }

    static bool readSome(int fd, std::string& sink) {
        std::array<char, 65536> buffer{};
        for (;;) {
            const ssize_t count = ::read(fd, buffer.data(), buffer.size());
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                return false;
            }
            sink.append(buffer.data(), static_cast<std::size_t>(count));
            return true;
        }
    }

    void wait() {
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

    Pipe input_;
    Pipe output_;
    Pipe error_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool timedOut_ = false;
    // A generous bound for every wait on the child; the commands used here end at once, but
    // a sanitizer build on a loaded machine may be many times slower.
    std::chrono::steady_clock::time_point deadline_ =
        std::chrono::steady_clock::now() + std::chrono::seconds(180);
    std::string out_;
    std::string err_;
};

int exitStatus(const QuorvexProcess& process) {
    EXPECT_FALSE(process.timedOut());
    return WIFEXITED(process.status()) ? WEXITSTATUS(process.status()) : -1;
}

TEST(QuorvexProcessTest, BatchFromStandardInputWithABadLine) {
    QuorvexProcess process({"check"});
    process.feed("91\nseven\n7\n");
    process.finish();
    EXPECT_EQ(exitStatus(process), 1);
    EXPECT_EQ(process.out(),
              "The number 91 is not prime, as it divides by 7\nThe number 7 is prime\n");
    EXPECT_EQ(process.err(), "quorvex: line 2: 'seven': Please enter numbers only\n");
}

TEST(QuorvexProcessTest, JsonFactorsOfAMinusZeroAfterDoubleDash) {
    QuorvexProcess process({"factorize", "--json", "12", "--", "-0"});
    process.feed("");
    process.finish();
    EXPECT_EQ(exitStatus(process), 1);
    EXPECT_EQ(process.out(),
              "{\"number\":12,\"factors\":[2,2,3],\"factorTexts\":[\"2\u00B2\",\"3\"]}\n"
              "{\"alert\":\"notPositive\",\"title\":\"Please enter a positive number\","
              "\"message\":\"Please enter a number higher than 0\",\"entry\":\"-0\","
              "\"argument\":2}\n");
}

TEST(QuorvexProcessTest, VersionAndUsageErrors) {
    QuorvexProcess version({"--version"});
    version.finish();
    EXPECT_EQ(exitStatus(version), 0);
    EXPECT_EQ(version.out(), std::string("quorvex ") + quorvex::kVersion + "\n");

    QuorvexProcess usage({"list", "5", "6", "7"});
    usage.finish();
    EXPECT_EQ(exitStatus(usage), 2);
    EXPECT_EQ(usage.out(), "");
    EXPECT_NE(usage.err().find("--help"), std::string::npos);
}

TEST(QuorvexProcessTest, InterruptStopsAnEndlessListAtOnce) {
    QuorvexProcess process({"list", "--plain", "1", "18446744073709551615"});
    process.readOutputUntil(1);
    ASSERT_FALSE(process.out().empty());
    process.signal(SIGINT);
    process.finish();
    ASSERT_FALSE(process.timedOut());
    ASSERT_TRUE(WIFSIGNALED(process.status()));
    EXPECT_EQ(WTERMSIG(process.status()), SIGINT); // A shell reports this as status 130.
    EXPECT_EQ(process.err(), "");
}

TEST(QuorvexProcessTest, AClosedPipeEndsAnEndlessListQuietly) {
    QuorvexProcess process({"list", "--plain", "1", "18446744073709551615"});
    process.readOutputUntil(1);
    process.closeOutput();
    process.finish();
    ASSERT_FALSE(process.timedOut());
    ASSERT_TRUE(WIFSIGNALED(process.status())) << process.status();
    EXPECT_EQ(WTERMSIG(process.status()), SIGPIPE);
    EXPECT_EQ(process.err(), "");
}

TEST(QuorvexProcessTest, WithThePipeSignalIgnoredACutOffIsStillNoSuccess) {
    // trap '' PIPE; quorvex ... | head -1
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"list", "--plain", "1", "18446744073709551615"},
          std::vector<std::string>{"check", "--plain", "1e6"}}) {
        QuorvexProcess process(arguments,
                               {.pipeSignal = PipeSignal::ignored, .outputClosed = true});
        process.feed("");
        process.finish();
        EXPECT_EQ(exitStatus(process), 141) << arguments.front();
        EXPECT_EQ(process.err(), "");
    }
}

// A mixed batch: every number to 2000, powers, squares and products of large primes,
// numbers at the top of the range and random 64-bit numbers, several to a line.
std::string mixedBatch() {
    std::vector<std::uint64_t> numbers;
    for (std::uint64_t number = 2; number <= 2000; ++number) {
        numbers.push_back(number);
    }
    for (int exponent = 1; exponent < 64; ++exponent) {
        numbers.push_back(std::uint64_t{1} << exponent);
        numbers.push_back((std::uint64_t{1} << exponent) + 1);
    }
    numbers.insert(numbers.end(),
                   {18446744073709551615ULL, 18446744073709551557ULL, 18446744073709551614ULL,
                    4294967291ULL * 4294967291ULL, 4294967291ULL * 4294967279ULL,
                    1000000007ULL * 998244353ULL, 3ULL * 4611686018427387847ULL});
    std::mt19937_64 random(20261216);
    for (int count = 0; count < 300; ++count) {
        numbers.push_back(random() >> (count % 40));
    }
    std::string batch;
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        batch += std::to_string(numbers[index]) + (index % 3 == 2 ? "\n" : " ");
    }
    return batch;
}

std::string outputOf(const char* program, const std::vector<std::string>& arguments,
                     const std::string& input) {
    QuorvexProcess process(arguments, {.program = program});
    process.feed(input);
    process.finish();
    EXPECT_EQ(exitStatus(process), 0) << program << ": " << process.err();
    return process.out();
}

TEST(QuorvexProcessTest, PlainFactorsMatchCoreutilsFactorByteForByte) {
    const std::string batch = mixedBatch();
    ASSERT_LT(batch.size(), 60000U); // Fits a pipe, so feeding never waits on the output.
    const std::string ours = outputOf(kQuorvex, {"factorize", "--plain"}, batch);
    EXPECT_EQ(std::count(ours.begin(), ours.end(), '\n'), 2000 - 1 + 63 * 2 + 7 + 300);
    EXPECT_EQ(ours, outputOf("factor", {}, batch));
}

TEST(QuorvexProcessTest, ProgressShowsOnATerminalAndIsWipedWhenInterrupted) {
    // A window narrow for its height is sieved, in small pieces, so the bar moves as soon as
    // the first second has passed (a wide range would be counted without sieving at once).
    // The line fits the terminal's 80 columns, so the Ctrl-C hint and the rate give way.
    QuorvexProcess process({"list", "--count", "1e19", "1e19+1e11"}, {.errorOnTerminal = true});
    process.readErrorUntil(" left");
    ASSERT_FALSE(process.timedOut()) << process.err();
    // Before the first piece is placed no fraction is known (a slow build on many threads
    // takes over a second there), so the first reports may give the time so far; the bar
    // comes once one is (a long time left may push the program's name out).
    EXPECT_NE(process.err().find("counting primes, ["), std::string::npos) << process.err();
    process.signal(SIGINT);
    process.finish();
    ASSERT_TRUE(WIFSIGNALED(process.status()));
    EXPECT_TRUE(process.err().ends_with("\r\033[K")) << process.err();
    EXPECT_EQ(process.out(), "");
    // Every redraw is a progress line, and none reaches the last column, where the terminal
    // would wrap it onto a new line.
    const std::string_view wipe = "\r\033[K";
    EXPECT_TRUE(process.err().starts_with(wipe)) << process.err();
    for (std::size_t at = 0; (at = process.err().find(wipe, at)) != std::string::npos;) {
        at += wipe.size();
        const std::size_t next = std::min(process.err().find(wipe, at), process.err().size());
        const std::string_view redraw = std::string_view(process.err()).substr(at, next - at);
        EXPECT_TRUE(redraw.empty() || redraw.starts_with("quorvex: counting primes, ") ||
                    redraw.starts_with("counting primes, "))
            << redraw;
        EXPECT_LE(redraw.size(), 79U) << redraw;
    }
}

TEST(QuorvexProcessTest, NoProgressWhenStandardErrorIsNotATerminal) {
    // Sieving this window on one thread takes over the second after which a terminal shows
    // progress.
    QuorvexProcess process({"list", "--count", "-t", "1", "1e19", "1e19+1e9"});
    process.finish();
    EXPECT_EQ(exitStatus(process), 0);
    EXPECT_EQ(process.out(), "22854258\n");
    EXPECT_EQ(process.err(), "");
}

} // namespace
