#include "terminal/text_width.hpp"

#include "terminal/utf8.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace quorvex {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Marks that combine with the character before them (the common scripts), joiners, format
// characters, variation selectors, emoji skin-tone modifiers and tags.
constexpr std::array kZeroWidth{
    Range{0x0300, 0x036F}, Range{0x0483, 0x0489}, Range{0x0591, 0x05BD},   Range{0x05BF, 0x05BF},
    Range{0x05C1, 0x05C2}, Range{0x05C4, 0x05C5}, Range{0x05C7, 0x05C7},   Range{0x0610, 0x061A},
    Range{0x064B, 0x065F}, Range{0x0670, 0x0670}, Range{0x06D6, 0x06DC},   Range{0x06DF, 0x06E4},
    Range{0x06E7, 0x06E8}, Range{0x06EA, 0x06ED}, Range{0x0711, 0x0711},   Range{0x0730, 0x074A},
    Range{0x0900, 0x0902}, Range{0x093A, 0x093A}, Range{0x093C, 0x093C},   Range{0x0941, 0x0948},
    Range{0x094D, 0x094D}, Range{0x0951, 0x0957}, Range{0x0962, 0x0963},   Range{0x0E31, 0x0E31},
    Range{0x0E34, 0x0E3A}, Range{0x0E47, 0x0E4E}, Range{0x1160, 0x11FF},   Range{0x1AB0, 0x1AFF},
    Range{0x1DC0, 0x1DFF}, Range{0x200B, 0x200F}, Range{0x202A, 0x202E},   Range{0x2060, 0x2064},
    Range{0x20D0, 0x20FF}, Range{0x302A, 0x302D}, Range{0x3099, 0x309A},   Range{0xFE00, 0xFE0F},
    Range{0xFE20, 0xFE2F}, Range{0xFEFF, 0xFEFF}, Range{0x1F3FB, 0x1F3FF}, Range{0xE0000, 0xE0FFF},
};

// East Asian wide and full-width characters and the emoji shown wide by default.
constexpr std::array kWide{
    Range{0x1100, 0x115F},   Range{0x231A, 0x231B},   Range{0x2329, 0x232A},
    Range{0x23E9, 0x23EC},   Range{0x23F0, 0x23F0},   Range{0x23F3, 0x23F3},
    Range{0x25FD, 0x25FE},   Range{0x2614, 0x2615},   Range{0x2648, 0x2653},
    Range{0x267F, 0x267F},   Range{0x2693, 0x2693},   Range{0x26A1, 0x26A1},
    Range{0x26AA, 0x26AB},   Range{0x26BD, 0x26BE},   Range{0x26C4, 0x26C5},
    Range{0x26CE, 0x26CE},   Range{0x26D4, 0x26D4},   Range{0x26EA, 0x26EA},
    Range{0x26F2, 0x26F3},   Range{0x26F5, 0x26F5},   Range{0x26FA, 0x26FA},
    Range{0x26FD, 0x26FD},   Range{0x2705, 0x2705},   Range{0x270A, 0x270B},
    Range{0x2728, 0x2728},   Range{0x274C, 0x274C},   Range{0x274E, 0x274E},
    Range{0x2753, 0x2755},   Range{0x2757, 0x2757},   Range{0x2795, 0x2797},
    Range{0x27B0, 0x27B0},   Range{0x27BF, 0x27BF},   Range{0x2B1B, 0x2B1C},
    Range{0x2B50, 0x2B50},   Range{0x2B55, 0x2B55},   Range{0x2E80, 0x303E},
    Range{0x3041, 0x33FF},   Range{0x3400, 0x4DBF},   Range{0x4E00, 0x9FFF},
    Range{0xA000, 0xA4CF},   Range{0xA960, 0xA97F},   Range{0xAC00, 0xD7A3},
    Range{0xF900, 0xFAFF},   Range{0xFE10, 0xFE19},   Range{0xFE30, 0xFE6F},
    Range{0xFF00, 0xFF60},   Range{0xFFE0, 0xFFE6},   Range{0x16FE0, 0x16FE4},
    Range{0x17000, 0x18AFF}, Range{0x1B000, 0x1B2FF}, Range{0x1F004, 0x1F004},
    Range{0x1F0CF, 0x1F0CF}, Range{0x1F18E, 0x1F18E}, Range{0x1F191, 0x1F19A},
    Range{0x1F200, 0x1F202}, Range{0x1F210, 0x1F23B}, Range{0x1F240, 0x1F248},
    Range{0x1F250, 0x1F251}, Range{0x1F260, 0x1F265}, Range{0x1F300, 0x1F320},
    Range{0x1F32D, 0x1F335}, Range{0x1F337, 0x1F37C}, Range{0x1F37E, 0x1F393},
    Range{0x1F3A0, 0x1F3CA}, Range{0x1F3CF, 0x1F3D3}, Range{0x1F3E0, 0x1F3F0},
    Range{0x1F3F4, 0x1F3F4}, Range{0x1F3F8, 0x1F3FA}, Range{0x1F400, 0x1F43E},
    Range{0x1F440, 0x1F440}, Range{0x1F442, 0x1F4FC}, Range{0x1F4FF, 0x1F53D},
    Range{0x1F54B, 0x1F54E}, Range{0x1F550, 0x1F567}, Range{0x1F57A, 0x1F57A},
    Range{0x1F595, 0x1F596}, Range{0x1F5A4, 0x1F5A4}, Range{0x1F5FB, 0x1F64F},
    Range{0x1F680, 0x1F6C5}, Range{0x1F6CC, 0x1F6CC}, Range{0x1F6D0, 0x1F6D2},
    Range{0x1F6D5, 0x1F6D7}, Range{0x1F6DC, 0x1F6DF}, Range{0x1F6EB, 0x1F6EC},
    Range{0x1F6F4, 0x1F6FC}, Range{0x1F7E0, 0x1F7EB}, Range{0x1F7F0, 0x1F7F0},
    Range{0x1F90C, 0x1F93A}, Range{0x1F93C, 0x1F945}, Range{0x1F947, 0x1F9FF},
    Range{0x1FA70, 0x1FAFF}, Range{0x20000, 0x2FFFD}, Range{0x30000, 0x3FFFD},
};

bool inRanges(std::span<const Range> ranges, char32_t codepoint) {
    const auto after =
        std::upper_bound(ranges.begin(), ranges.end(), codepoint,
                         [](char32_t value, const Range& range) { return value < range.first; });
    return after != ranges.begin() && codepoint <= std::prev(after)->last;
}

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kTextPresentation = 0xFE0E;

bool isRegionalIndicator(char32_t codepoint) {
    return codepoint >= 0x1F1E6 && codepoint <= 0x1F1FF;
}

bool isControl(char32_t codepoint) {
    return codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0);
}

// Builds one grapheme from the code points of text starting at offset; returns the offset
// after it.
class GraphemeBuilder {
public:
    explicit GraphemeBuilder(std::string_view text) : text_(text) {}

    bool done() const { return offset_ >= text_.size(); }

    Grapheme next() {
        Grapheme grapheme;
        const char32_t base = take(grapheme.text);
        grapheme.width = codepointWidth(base);
        if (grapheme.width == 0) {
            // A mark with nothing to sit on, or a control: shown on a blank of its own.
            grapheme.text = std::string(" ").append(grapheme.text);
            grapheme.width = 1;
        }
        if (isRegionalIndicator(base) && isRegionalIndicator(peek())) {
            take(grapheme.text);
            grapheme.width = 2;
            grapheme.widthUncertain = true;
        }
        extend(grapheme);
        return grapheme;
    }

private:
    void extend(Grapheme& grapheme) {
        while (!done()) {
            const char32_t codepoint = peek();
            if (codepoint == kZeroWidthJoiner) {
                take(grapheme.text);
                if (!done()) {
                    take(grapheme.text);
                }
                grapheme.widthUncertain = true;
            } else if (codepoint == kEmojiPresentation) {
                take(grapheme.text);
                if (grapheme.width == 1) {
                    grapheme.width = 2;
                    grapheme.widthUncertain = true;
                }
            } else if (codepoint == kTextPresentation || codepointWidth(codepoint) == 0) {
                if (isControl(codepoint)) {
                    return;
                }
                take(grapheme.text);
            } else {
                return;
            }
        }
    }

    char32_t peek() const {
        std::size_t consumed = 0;
        return done() ? 0 : decodeUtf8At(text_.substr(offset_), consumed);
    }

    char32_t take(std::string& into) {
        std::size_t consumed = 0;
        const char32_t codepoint = decodeUtf8At(text_.substr(offset_), consumed);
        offset_ += consumed;
        if (isControl(codepoint)) {
            return codepoint;
        }
        appendUtf8(into, codepoint);
        return codepoint;
    }

    std::string_view text_;
    std::size_t offset_ = 0;
};

} // namespace

int codepointWidth(char32_t codepoint) {
    if (codepoint == 0 || isControl(codepoint) || inRanges(kZeroWidth, codepoint)) {
        return 0;
    }
    return inRanges(kWide, codepoint) ? 2 : 1;
}

std::vector<Grapheme> splitGraphemes(std::string_view utf8) {
    std::vector<Grapheme> graphemes;
    GraphemeBuilder builder(utf8);
    while (!builder.done()) {
        graphemes.push_back(builder.next());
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
