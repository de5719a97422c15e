#pragma once

#include "terminal/input_event.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvex {

// What an editing key does to one line of text: the bytes [eraseBegin, eraseEnd) are deleted
// (none when equal) and the caret ends at `caret` (a byte offset of the edited text).
struct LineEdit {
    std::size_t eraseBegin = 0;
    std::size_t eraseEnd = 0;
    std::size_t caret = 0;
    friend bool operator==(const LineEdit&, const LineEdit&) = default;
};

// The readline keys of a text field, by whole characters as drawn (graphemes): Left/Right and
// Ctrl-B/Ctrl-F move by one; Home/End and Ctrl-A/Ctrl-E to either end; Backspace and Delete
// (Ctrl-D) erase one before or after the caret; Ctrl-U erases to the start, Ctrl-K to the end,
// Ctrl-W the word before the caret (with the spaces after it). No value for other keys.
std::optional<LineEdit> lineEditForKey(const KeyEvent& key, std::string_view text,
                                       std::size_t caret);

} // namespace quorvex
