#pragma once

namespace quorvex {

// Turns the signals the main loop acts on into a readable file descriptor (the self-pipe),
// so its poll() wakes without anything happening inside a handler: SIGWINCH (a resize),
// SIGTSTP (a stop asked for, by Ctrl-Z or from outside), SIGCONT (going on after a stop) and
// SIGINT, SIGTERM and SIGHUP (quitting: asked from outside, or the terminal closed), so the
// application ends in order and its work stops. A second quit signal does not wait for that:
// it restores the terminal and ends the process by that signal at once. Process-wide, like
// the signals.
namespace loop_signals {

// Installs the handlers (the pipe is made once); returns the descriptor to poll, or -1 when no
// pipe could be made. Installed after the terminal library started, so its own stop handler
// is replaced, and after terminal_restore, whose handlers of the quit signals it replaces.
int install();

// What arrived since the last call; empties the pipe.
struct Arrived {
    bool resized = false;
    bool stopRequested = false;
    bool continued = false;
    bool quitRequested = false;
};
Arrived consume();

// The quit signal that arrived first, or 0: the process ends by it once the application has.
int quitSignal();

// Stops the process as SIGTSTP's default action does, until it is continued (`fg`); the
// handler is back afterwards. Call with the terminal handed back.
void stopUntilContinued();

} // namespace loop_signals

} // namespace quorvex
