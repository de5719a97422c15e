#pragma once

namespace quorvex {

// Turns the signals the main loop acts on into a readable file descriptor (the self-pipe),
// so its poll() wakes without anything happening inside a handler: SIGWINCH (a resize),
// SIGTSTP (a stop asked for, by Ctrl-Z or from outside) and SIGCONT (going on after a stop).
// Process-wide, like the signals.
namespace loop_signals {

// Installs the handlers once; returns the descriptor to poll, or -1 when no pipe could be
// made. Installed after the terminal library started, so its own stop handler is replaced.
int install();

// What arrived since the last call; empties the pipe.
struct Arrived {
    bool resized = false;
    bool stopRequested = false;
    bool continued = false;
};
Arrived consume();

// Stops the process as SIGTSTP's default action does, until it is continued (`fg`); the
// handler is back afterwards. Call with the terminal handed back.
void stopUntilContinued();

} // namespace loop_signals

} // namespace quorvex
