#pragma once

#include "terminal/environment.hpp"

#include <optional>
#include <string>

namespace quorvex {

// Why the terminal on `fd` cannot show the application, as one line for standard error, or
// nothing when it can: TERM unset, unknown to the terminal database, or without cursor
// addressing (a dumb terminal). Nothing is written to the terminal to find out.
std::optional<std::string> terminalRefusal(const EnvironmentLookup& environment, int fd);

} // namespace quorvex
