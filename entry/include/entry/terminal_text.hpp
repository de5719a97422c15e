#pragma once

#include <string>
#include <string_view>

namespace quorvex {

// `text` made safe to show on a terminal: control characters (C0, DEL and C1), bytes that are
// not valid UTF-8 and the backslash are written as escapes (\x1b, \\), so that an entry can
// never move the cursor, retitle the window or otherwise drive the terminal.
std::string escapeForTerminal(std::string_view text);

} // namespace quorvex
