/*
 * Turns a key press into an edit of a single line, given its text and the caret as a byte offset.
 * Nothing is changed here: the result names a byte range and where the caret goes, and no value
 * means the key is not an editing key. Caret steps follow grapheme boundaries, so a character of
 * several bytes is crossed or erased whole.
 */
#include "terminal/line_editing.hpp"

#include "terminal/text_width.hpp"

#include <vector>

namespace quorvex {

namespace {

// The byte offsets where the graphemes of `text` start, and its end.
std::vector<std::size_t> graphemeBoundaries(std::string_view text) {
    // Starting with 0 keeps the list non-empty, so back() is valid even for an empty text.
    std::vector<std::size_t> boundaries{0};
    for (const Grapheme& grapheme : splitGraphemes(text)) {
        boundaries.push_back(boundaries.back() + grapheme.text.size());
    }
    return boundaries;
}

// The last boundary strictly below the caret, or 0 at the start. With boundaries 0, 1 and 4, a
// caret at 4 goes to 1.
std::size_t boundaryBefore(const std::vector<std::size_t>& boundaries, std::size_t caret) {
    std::size_t before = 0;
    for (const std::size_t boundary : boundaries) {
        if (boundary < caret) {
            before = boundary;
        }
    }
    return before;
}

std::size_t boundaryAfter(const std::vector<std::size_t>& boundaries, std::size_t caret) {
    for (const std::size_t boundary : boundaries) {
        if (boundary > caret) {
            return boundary;
        }
    }
    // No boundary lies beyond the end, so the caret stays and a forward delete there covers an
    // empty range.
    return caret;
}

// Where the word before the caret starts: spaces first, then everything up to a space.
std::size_t wordStartBefore(std::string_view text, std::size_t caret) {
    // For "ab cd  " with the caret at 7, the first loop stops at 5 and the second at 3, leaving
    // "ab ". Stepping by bytes is fine, since no byte of a longer UTF-8 sequence equals a space.
    std::size_t start = caret;
    while (start > 0 && text[start - 1] == ' ') {
        --start;
    }
    while (start > 0 && text[start - 1] != ' ') {
        --start;
    }
    return start;
}

LineEdit moveTo(std::size_t caret) {
    return {caret, caret, caret};
}

LineEdit erase(std::size_t begin, std::size_t end) {
    return {begin, end, begin};
}

std::optional<LineEdit> controlEdit(char letter, std::string_view text, std::size_t caret,
                                    const std::vector<std::size_t>& boundaries) {
    switch (letter) {
    case 'a':
        return moveTo(0);
    case 'e':
        return moveTo(text.size());
    case 'b':
        return moveTo(boundaryBefore(boundaries, caret));
    case 'f':
        return moveTo(boundaryAfter(boundaries, caret));
    case 'd':
        return erase(caret, boundaryAfter(boundaries, caret));
    case 'u':
        return erase(0, caret);
    case 'k':
        return erase(caret, text.size());
    case 'w':
        return erase(wordStartBefore(text, caret), caret);
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<LineEdit> lineEditForKey(const KeyEvent& key, std::string_view text,
                                       std::size_t caret) {
    // A caret past the end would make wordStartBefore read outside the text and turn the ranges up
    // to the end backwards.
    if (caret > text.size()) {
        caret = text.size();
    }
    const std::vector<std::size_t> boundaries = graphemeBoundaries(text);
    switch (key.key) {
    case Key::Left:
        return moveTo(boundaryBefore(boundaries, caret));
    case Key::Right:
        return moveTo(boundaryAfter(boundaries, caret));
    case Key::Home:
        return moveTo(0);
    case Key::End:
        return moveTo(text.size());
    case Key::Backspace:
        return erase(boundaryBefore(boundaries, caret), caret);
    case Key::Delete:
        return erase(caret, boundaryAfter(boundaries, caret));
    case Key::Control:
        return key.text.size() == 1 ? controlEdit(key.text[0], text, caret, boundaries)
                                    : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace quorvex
