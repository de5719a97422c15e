#pragma once

#include "cli/output_buffer.hpp"

#include <string_view>

namespace quorvex::cli {

// Appends `text` as a JSON string literal, quotes included. Control characters, the quote
// and the backslash are escaped; other UTF-8 passes through unchanged.
void appendJsonString(OutputBuffer& out, std::string_view text);

// Appends `"key":`.
void appendJsonKey(OutputBuffer& out, std::string_view key);

} // namespace quorvex::cli
