#include "terminal/terminal_restore.hpp"

#include "terminal/escape_codes.hpp"
#include "terminal/write_all.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

namespace quorvex::terminal_restore {

namespace {

constexpr int kHandledSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                   SIGABRT, SIGBUS,  SIGFPE, SIGILL};

// Written only before the handlers are installed, read by them.
int gTerminalFd = -1;
termios gSavedModes{};
bool gHaveSavedModes = false;
std::atomic<bool> gArmed{false};
bool gAtExitRegistered = false;

void handleSignal(int signal) {
    // The interrupted code may be about to read errno; a handled signal leaves it as it was.
    const int savedErrno = errno;
    // Delivered as soon as this handler returns; a fault re-executes and meets the default.
    restoreAndRaise(signal);
    errno = savedErrno;
}

void restoreAtExit() {
    restoreNow();
}

} // namespace

void install(int terminalFd) {
    gTerminalFd = terminalFd;
    gHaveSavedModes = ::tcgetattr(terminalFd, &gSavedModes) == 0;
    gArmed = true;
    if (!gAtExitRegistered) {
        gAtExitRegistered = std::atexit(restoreAtExit) == 0;
    }
    struct sigaction action {};
    action.sa_handler = handleSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kHandledSignals) {
        sigaction(signal, &action, nullptr);
    }
}

void restoreNow() {
    if (!gArmed.exchange(false)) {
        return;
    }
    const std::string_view reset = escape::kRestoreTerminal;
    writeAll(gTerminalFd, reset);
    if (gHaveSavedModes) {
        ::tcsetattr(gTerminalFd, TCSAFLUSH, &gSavedModes);
    }
}

void restoreAndRaise(int signal) {
    restoreNow();
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signal, &defaultAction, nullptr);
    ::raise(signal);
}

void uninstall() {
    restoreNow();
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    for (const int signal : kHandledSignals) {
        sigaction(signal, &defaultAction, nullptr);
    }
}

} // namespace quorvex::terminal_restore
