#pragma once

#include <string>
#include <string_view>

namespace quorvex {

// `text` made safe to write to a terminal: control characters (C0, DEL and C1), bytes that
// are not valid UTF-8 and the backslash are written as escapes (\x1b, \\), so that untrusted
// text (an entry, a path, a terminal's name) never moves the cursor, retitles the window or
// otherwise drives the terminal, and shows what it holds.
std::string escapeForTerminal(std::string_view text);

} // namespace quorvex
