#include "terminal/text_width.hpp"

#include "terminal/utf8.hpp"

#include <algorithm>
#include <utf8proc.h>

namespace quorvex {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kEmojiPresentation = 0xFE0F;

bool isRegionalIndicator(char32_t codepoint) {
    return codepoint >= 0x1F1E6 && codepoint <= 0x1F1FF;
}

bool isControl(char32_t codepoint) {
    return codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0);
}

// The code points of the text as it is drawn: malformed bytes are U+FFFD, and controls are
// blanks, so a mark after a tab sits on the tab's blank.
std::u32string drawnCodepoints(std::string_view utf8) {
    std::u32string codepoints;
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        std::size_t consumed = 0;
        const char32_t codepoint = decodeUtf8At(utf8.substr(offset), consumed);
        codepoints.push_back(isControl(codepoint) ? U' ' : codepoint);
        offset += consumed;
    }
    return codepoints;
}

int charWidth(char32_t codepoint) {
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(codepoint));
}

// The columns of one grapheme: those of its base, with the cases where terminals disagree
// marked. A grapheme that would take no room (a mark with nothing to sit on) is shown on a
// blank of its own.
Grapheme measure(std::u32string_view codepoints) {
    Grapheme grapheme;
    for (const char32_t codepoint : codepoints) {
        appendUtf8(grapheme.text, codepoint);
    }
    grapheme.width = charWidth(codepoints.front());
    if (grapheme.width == 0) {
        grapheme.text = " " + grapheme.text;
        grapheme.width = 1;
    }
    const auto contains = [&](char32_t wanted) {
        return codepoints.find(wanted) != std::u32string_view::npos;
    };
    if (contains(kEmojiPresentation) && grapheme.width == 1) {
        grapheme.width = 2;
        grapheme.widthUncertain = true;
    }
    if (codepoints.size() > 1 && isRegionalIndicator(codepoints[0]) &&
        isRegionalIndicator(codepoints[1])) {
        grapheme.width = 2;
        grapheme.widthUncertain = true;
    }
    grapheme.widthUncertain = grapheme.widthUncertain || contains(kZeroWidthJoiner);
    return grapheme;
}

} // namespace

std::vector<Grapheme> splitGraphemes(std::string_view utf8) {
    const std::u32string codepoints = drawnCodepoints(utf8);
    std::vector<Grapheme> graphemes;
    utf8proc_int32_t state = 0;
    std::size_t start = 0;
    for (std::size_t index = 1; index <= codepoints.size(); ++index) {
        const bool boundary = index == codepoints.size() ||
                              utf8proc_grapheme_break_stateful(
                                  static_cast<utf8proc_int32_t>(codepoints[index - 1]),
                                  static_cast<utf8proc_int32_t>(codepoints[index]), &state);
        if (boundary) {
            graphemes.push_back(
                measure(std::u32string_view(codepoints).substr(start, index - start)));
            start = index;
        }
    }
    return graphemes;
}

int displayWidth(std::string_view utf8) {
    int width = 0;
    for (const Grapheme& grapheme : splitGraphemes(utf8)) {
        width += grapheme.width;
    }
    return width;
}

} // namespace quorvex
