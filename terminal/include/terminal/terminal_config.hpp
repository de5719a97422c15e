#pragma once

namespace quorvex::terminal_config {

// File names tried when saving shared text in one second before giving up.
inline constexpr int kMaxSaveNameAttempts = 100;

// Milliseconds to wait for the rest of an escape sequence cut between two reads, when the
// ESCDELAY variable does not say otherwise.
inline constexpr int kDefaultEscapeDelayMs = 25;

} // namespace quorvex::terminal_config
