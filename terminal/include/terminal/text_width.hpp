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

// The graphemes of UTF-8 text, with their widths, from the Unicode data of utf8proc: its
// grapheme boundaries, and the width of each grapheme's base (0 for marks, 2 for wide
// characters and emoji). U+FE0F makes a narrow base wide. Controls become blanks and
// malformed bytes U+FFFD, so the grid never stores either.
std::vector<Grapheme> splitGraphemes(std::string_view utf8);

// Columns the text takes when drawn on one line.
int displayWidth(std::string_view utf8);

} // namespace quorvex
