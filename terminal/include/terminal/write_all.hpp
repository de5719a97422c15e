#pragma once

#include <string_view>

namespace quorvex {

// Writes every byte to the descriptor, going on after short writes and interruptions by a
// signal. False when the descriptor refuses more. Safe to call from a signal handler.
bool writeAll(int fd, std::string_view bytes);

} // namespace quorvex
