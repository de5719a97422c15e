#include "terminal/loop_signals.hpp"

#include "terminal/terminal_restore.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace quorvex::loop_signals {

namespace {

int gPipe[2] = {-1, -1};
std::atomic<int> gQuitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "read and written in signal handlers");

constexpr char kResized = 'w';
constexpr char kStopRequested = 'z';
constexpr char kContinued = 'c';
constexpr char kQuit = 'q';

char byteFor(int signal) {
    switch (signal) {
    case SIGTSTP:
        return kStopRequested;
    case SIGCONT:
        return kContinued;
    case SIGWINCH:
        return kResized;
    default:
        return kQuit;
    }
}

void handleSignal(int signal) {
    const int savedErrno = errno;
    const char byte = byteFor(signal);
    int none = 0;
    if (byte == kQuit && !gQuitSignal.compare_exchange_strong(none, signal)) {
        // Asked twice: the process ends now, by this signal, with the terminal restored.
        terminal_restore::restoreAndRaise(signal);
        errno = savedErrno;
        return;
    }
    // A full pipe already holds pending news, so a failed write loses nothing that matters.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
    errno = savedErrno;
}

void installHandler(int signal) {
    struct sigaction action {};
    action.sa_handler = handleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

int install() {
    if (gPipe[0] < 0 && ::pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return -1;
    }
    for (const int signal : {SIGWINCH, SIGTSTP, SIGCONT, SIGINT, SIGTERM, SIGHUP}) {
        installHandler(signal);
    }
    return gPipe[0];
}

int quitSignal() {
    return gQuitSignal.load();
}

Arrived consume() {
    Arrived arrived;
    if (gPipe[0] < 0) {
        return arrived;
    }
    char buffer[64];
    ssize_t count = 0;
    while ((count = ::read(gPipe[0], buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            arrived.resized = arrived.resized || buffer[i] == kResized;
            arrived.stopRequested = arrived.stopRequested || buffer[i] == kStopRequested;
            arrived.continued = arrived.continued || buffer[i] == kContinued;
            arrived.quitRequested = arrived.quitRequested || buffer[i] == kQuit;
        }
    }
    return arrived;
}

void stopUntilContinued() {
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &defaultAction, &ours);
    // Delivered to this thread before raise() returns, which is after `fg`. A process group
    // without a shell to continue it is never stopped: the signal is then discarded.
    ::raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

} // namespace quorvex::loop_signals
