/*
 * Tests that the terminal is restored once however the process ends, and that signals reach the
 * loop through a readable descriptor. Endings that kill the process run in a forked child through
 * runInChild, which hands the parent the bytes written and the wait status. The last test raises
 * its signals in the test process itself, since the installed handlers keep it alive.
 */
#include "terminal/escape_codes.hpp"
#include "terminal/loop_signals.hpp"
#include "terminal/terminal_restore.hpp"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvex {
namespace {

struct Ending {
    std::string output;
    // The raw value from waitpid, to be read with the WIF macros.
    int status = 0;
};

// Runs body in a child whose "terminal" is a pipe, and collects what reached the terminal
// and how the child ended.
template <typename Body>
Ending runInChild(Body body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        // Status 0 would read as a clean exit, so callers also rely on the output check to notice
        // this.
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        terminal_restore::install(pipeFds[1]);
        // A body that returns ends with status 99, which no test accepts as a restored ending.
        body();
        ::_exit(99);
    }
    ::close(pipeFds[1]);
    Ending ending;
    char buffer[256];
    ssize_t count = 0;
    // End of file comes only when all write ends are closed, hence the parent's close above.
    // Reading before waitpid also keeps the child from blocking on a full pipe.
    while ((count = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        ending.output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipeFds[0]);
    ::waitpid(child, &ending.status, 0);
    return ending;
}

class SignalRestoreTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalRestoreTest, RestoresThenEndsByTheSameSignal) {
    const int signal = GetParam();
    const Ending ending = runInChild([signal] { ::raise(signal); });
    // Comparing the whole output catches a missing restore as well as a second one.
    EXPECT_EQ(ending.output, escape::kRestoreTerminal) << "exactly once";
    ASSERT_TRUE(WIFSIGNALED(ending.status)) << strsignal(signal);
    EXPECT_EQ(WTERMSIG(ending.status), signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalRestoreTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT,
                                           SIGBUS, SIGFPE, SIGILL));

TEST(TerminalRestoreTest, NormalExitRestores) {
    // std::exit runs the exit handlers, which _exit would skip.
    const Ending ending = runInChild([] { std::exit(0); });
    EXPECT_EQ(ending.output, escape::kRestoreTerminal);
    ASSERT_TRUE(WIFEXITED(ending.status));
    EXPECT_EQ(WEXITSTATUS(ending.status), 0);
}

TEST(TerminalRestoreTest, AnOrderlyRestoreIsNotRepeatedAtExit) {
    const Ending ending = runInChild([] {
        terminal_restore::uninstall();
        ::raise(SIGTERM);
    });
    // The sequence may appear once in total, across the uninstall and the signal that follows.
    EXPECT_EQ(ending.output, escape::kRestoreTerminal);
    EXPECT_TRUE(WIFSIGNALED(ending.status)) << "the default action is back";
}

// While the loop runs, a quit signal only asks it to quit (the terminal untouched); a second
// one ends the process at once, by that signal, with the terminal restored.
class QuitSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignalTest, TheFirstAsksTheLoopToQuitASecondEndsAtOnce) {
    const int signal = GetParam();
    const Ending ending = runInChild([signal] {
        const int fd = loop_signals::install();
        ::raise(signal);
        pollfd watched{fd, POLLIN, 0};
        // The wait is bounded at 5000 ms, and consume runs only after the descriptor is readable.
        // Exit status 1 means the first signal was not reported properly, 2 that the second did
        // not kill the child.
        if (::poll(&watched, 1, 5000) != 1 || !loop_signals::consume().quitRequested ||
            loop_signals::quitSignal() != signal) {
            ::_exit(1);
        }
        ::raise(signal);
        ::_exit(2);
    });
    EXPECT_EQ(ending.output, escape::kRestoreTerminal) << "restored once, by the second";
    ASSERT_TRUE(WIFSIGNALED(ending.status)) << WEXITSTATUS(ending.status);
    EXPECT_EQ(WTERMSIG(ending.status), signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

TEST(LoopSignalsTest, EachSignalMakesThePipeReadableAndIsToldApart) {
    const int fd = loop_signals::install();
    // Stops here if the install failed, because an unhandled SIGTSTP would suspend the test run.
    ASSERT_GE(fd, 0);
    // Drops whatever arrived earlier, so the next call shows the empty state.
    loop_signals::consume();
    const auto nothing = loop_signals::consume();
    EXPECT_FALSE(nothing.resized || nothing.stopRequested || nothing.continued);
    struct Case {
        int signal;
        bool loop_signals::Arrived::*flag;
    };
    for (const Case& sent : {Case{SIGWINCH, &loop_signals::Arrived::resized},
                             Case{SIGTSTP, &loop_signals::Arrived::stopRequested},
                             Case{SIGCONT, &loop_signals::Arrived::continued}}) {
        ::raise(sent.signal);
        ::raise(sent.signal);
        pollfd watched{fd, POLLIN, 0};
        ASSERT_EQ(::poll(&watched, 1, 5000), 1) << sent.signal;
        const auto arrived = loop_signals::consume();
        EXPECT_TRUE(arrived.*sent.flag) << sent.signal;
        // The flags add up as 0 or 1, so a sum of 1 means no other signal was reported.
        EXPECT_EQ(arrived.resized + arrived.stopRequested + arrived.continued, 1) << sent.signal;
        // The signal was raised twice, yet one consume must clear both.
        EXPECT_FALSE(loop_signals::consume().*sent.flag) << sent.signal;
    }
}

} // namespace
} // namespace quorvex
