/*
 * Checks lineEditForKey() through one table: a key, a text and a caret go in, and a LineEdit or
 * nothing comes out. An edit is a byte range to remove and the caret that results, so moving and
 * erasing share one type. Offsets count bytes, yet the edits must step over whole characters.
 */
#include "terminal/line_editing.hpp"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace quorvex {
namespace {

// A key on a text with the caret at a byte offset, and the edit it makes (none: not a key of
// the field).
struct EditCase {
    KeyEvent key;
    std::string text;
    std::size_t caret;
    // Empty means the key is not the field's. A key that belongs to it but has nothing to do still
    // gives an edit: Backspace at 0 gives erase(0, 0).
    std::optional<LineEdit> edit;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EditCase.
void PrintTo(const EditCase& entry, std::ostream* out) {
    *out << "key " << static_cast<int>(entry.key.key) << " '" << entry.key.text << "' on \""
         << entry.text << "\" at " << entry.caret;
}

KeyEvent key(Key which) {
    return KeyEvent{which, "", 0, kModNone};
}
// No kModCtrl here, so these rows rest on Key::Control and the letter alone.
KeyEvent control(const char* letter) {
    return KeyEvent{Key::Control, letter, 0, kModNone};
}
// An empty range at the new caret removes nothing.
LineEdit moveTo(std::size_t caret) {
    return {caret, caret, caret};
}
// The caret lands where the removed range began.
LineEdit erase(std::size_t begin, std::size_t end) {
    return {begin, end, begin};
}

class LineEditTable : public ::testing::TestWithParam<EditCase> {};

// Left from 3 in "1é3" gives 1, past both bytes of é. Ctrl-W takes the spaces before the caret and
// then the word: from 7 in "12 34" with two trailing spaces it erases 3 to 7. A caret beyond the
// end counts as the end, so Left from 9 in "12" gives 1.
TEST_P(LineEditTable, EditsAsReadlineDoes) {
    const EditCase& expected = GetParam();
    EXPECT_EQ(lineEditForKey(expected.key, expected.text, expected.caret), expected.edit);
}

// "1é3" is 1, é (two bytes), 3; "👍🏽" is one grapheme of eight bytes.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditTable,
    ::testing::Values(
        EditCase{key(Key::Left), "123", 3, moveTo(2)},
        EditCase{key(Key::Left), "123", 0, moveTo(0)},
        EditCase{key(Key::Left), "1é3", 3, moveTo(1)},
        EditCase{key(Key::Right), "1é3", 1, moveTo(3)},
        EditCase{key(Key::Right), "123", 3, moveTo(3)},
        EditCase{key(Key::Left), "a👍🏽", 9, moveTo(1)},
        EditCase{key(Key::Home), "123", 2, moveTo(0)}, EditCase{key(Key::End), "123", 1, moveTo(3)},
        EditCase{control("a"), "123", 2, moveTo(0)}, EditCase{control("e"), "123", 1, moveTo(3)},
        EditCase{control("b"), "123", 2, moveTo(1)}, EditCase{control("f"), "123", 2, moveTo(3)},
        EditCase{key(Key::Backspace), "1é3", 3, erase(1, 3)},
        EditCase{key(Key::Backspace), "123", 0, erase(0, 0)},
        EditCase{key(Key::Backspace), "a👍🏽", 9, erase(1, 9)},
        EditCase{key(Key::Delete), "1é3", 1, erase(1, 3)},
        EditCase{key(Key::Delete), "123", 3, erase(3, 3)},
        EditCase{control("d"), "123", 0, erase(0, 1)},
        EditCase{control("u"), "12 34", 4, erase(0, 4)},
        EditCase{control("k"), "12 34", 1, erase(1, 5)},
        EditCase{control("w"), "12 34", 5, erase(3, 5)},
        EditCase{control("w"), "12 34  ", 7, erase(3, 7)},
        EditCase{control("w"), "12 34", 3, erase(0, 3)},
        EditCase{control("w"), "12", 0, erase(0, 0)}, EditCase{key(Key::Left), "12", 9, moveTo(1)},
        EditCase{control("c"), "12", 1, std::nullopt},
        EditCase{key(Key::Up), "12", 1, std::nullopt},
        EditCase{KeyEvent{Key::Character, "x", 0, kModNone}, "12", 1, std::nullopt}));

} // namespace
} // namespace quorvex
