#pragma once

namespace quorvex {

// Puts the terminal back as the shell left it, whatever way the process ends: on normal exit
// (atexit), on SIGINT, SIGTERM and SIGHUP, and on a crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
// SIGILL). The handler writes precomputed reset bytes with write(2) and restores the saved
// terminal modes with tcsetattr, both safe in a signal handler, then restores the default
// action and raises the signal again so the process ends as it would have.
//
// The state is process-wide because signal handlers can reach nothing else.
namespace terminal_restore {

// Saves the modes of terminalFd (when it is a terminal) and installs the handlers; the reset
// bytes go to terminalFd. Call before switching the terminal into the program's modes.
void install(int terminalFd);

// Restores now (async-signal-safe), once: later calls do nothing until install() again.
void restoreNow();

// Restores, then gives every handled signal its default action back.
void uninstall();

// Restores (async-signal-safe), gives `signal` its default action back and raises it: the
// process ends by it, at once outside a handler, or as that handler returns.
void restoreAndRaise(int signal);

} // namespace terminal_restore

} // namespace quorvex
