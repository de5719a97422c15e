#include "cli/interrupt.hpp"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace quorvex::cli {

namespace {

// Read by the signal handler, hence a process-wide flag of the one type it may touch.
volatile std::sig_atomic_t progressLineShown = 0;

constexpr char kWipeLine[] = "\r\033[K";

extern "C" void onInterrupt(int signalNumber) {
    const int savedErrno = errno; // Left as the interrupted code had it.
    if (progressLineShown != 0) {
        // Only async-signal-safe calls here; a lost write is harmless.
        [[maybe_unused]] const ssize_t ignored =
            ::write(STDERR_FILENO, kWipeLine, sizeof kWipeLine - 1);
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
    errno = savedErrno;
}

} // namespace

void installInterruptHandler() {
    struct sigaction previous {};
    if (sigaction(SIGINT, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

void setProgressLineShown(bool shown) noexcept {
    progressLineShown = shown ? 1 : 0;
}

} // namespace quorvex::cli
