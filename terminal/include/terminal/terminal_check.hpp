#pragma once

#include "terminal/environment.hpp"

#include <optional>
#include <string>

namespace quorvex {

// Why the terminal on `fd` cannot show the application, as one line for standard error, or
// nothing when it can: TERM unset, unknown to the terminal database, or without cursor
// addressing (a dumb terminal). Nothing is written to the terminal to find out.
std::optional<std::string> terminalRefusal(const EnvironmentLookup& environment, int fd);

// Text made safe for one line of a terminal: control characters (C0, DEL, C1) and bytes that
// are not UTF-8 become escapes such as \x1b, and a backslash becomes \\.
std::string escapeControlCharacters(std::string_view text);

} // namespace quorvex
