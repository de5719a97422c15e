#pragma once

#include "platform/attributed_string.hpp"
#include "terminal/text_width.hpp"

#include <string_view>
#include <vector>

namespace quorvex {

// A grapheme of attributed text, with the index of the run it came from.
struct StyledGrapheme {
    Grapheme grapheme;
    std::size_t run = 0;
};

using StyledLine = std::vector<StyledGrapheme>;

// Lays attributed text out in lines: a line feed starts a new line, and lines longer than
// width wrap at the last space (or anywhere in a word longer than the line). A width of 0 or
// less means no wrapping.
std::vector<StyledLine> layoutStyledText(const std::vector<NSAttributedRun>& runs, int width);

// Plain text laid out the same way.
std::vector<StyledLine> layoutPlainText(std::string_view text, int width);

int lineWidth(const StyledLine& line);

} // namespace quorvex
