#pragma once

#include "cli/output_buffer.hpp"

#include <string_view>

namespace quorvex::cli {

// Appends `text` as a JSON string literal, quotes included, always valid UTF-8. Control
// characters (C0, DEL and C1), the quote and the backslash are escaped, and each byte that is
// not valid UTF-8 becomes U+FFFD; other characters pass through unchanged.
void appendJsonString(OutputBuffer& out, std::string_view text);

// Appends `"key":`.
void appendJsonKey(OutputBuffer& out, std::string_view key);

} // namespace quorvex::cli
