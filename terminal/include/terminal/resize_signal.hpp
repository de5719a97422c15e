#pragma once

namespace quorvex {

// Turns SIGWINCH into a readable file descriptor (the self-pipe), so the main loop's poll()
// wakes up on a resize without anything happening inside the signal handler. Process-wide,
// like the signal.
namespace resize_signal {

// Installs the handler once; returns the descriptor to poll, or -1 when no pipe could be made.
int install();

// Empties the pipe; true when at least one resize arrived since the last call.
bool consume();

} // namespace resize_signal

} // namespace quorvex
