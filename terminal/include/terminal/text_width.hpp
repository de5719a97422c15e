#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// One user-perceived character: a base code point with the marks, selectors and joined parts
// that belong to it, and the columns it takes in a terminal.
struct Grapheme {
    std::string text;
    int width = 1;
    // True where terminals disagree on the width (an emoji made wide by U+FE0F, a joined
    // sequence, a flag): the flusher then places the cursor after it explicitly.
    bool widthUncertain = false;
};

// Columns of one code point: 0 for marks and joiners, 2 for wide and emoji, 1 otherwise.
// Control characters also measure 0; the grid never stores them.
int codepointWidth(char32_t codepoint);

std::vector<Grapheme> splitGraphemes(std::string_view utf8);

// Columns the text takes when drawn on one line.
int displayWidth(std::string_view utf8);

} // namespace quorvex
