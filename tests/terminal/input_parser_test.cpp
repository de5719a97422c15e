/*
 * Checks how InputParser turns the bytes of terminal reads into key, mouse and paste events. Two
 * tables cover input that must come out as exactly one event, and the single tests cover what
 * depends on order or on where a read ends. Each test makes its own parser, because bytes of an
 * unfinished sequence, character or paste carry over from one feed() to the next. flushPending()
 * is the way out when the rest does not come, and hasPending() and inPaste() show what state the
 * parser is left in.
 */
#include "terminal/input_parser.hpp"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

KeyEvent keyOf(Key key, std::string text = {}, int number = 0, std::uint8_t modifiers = 0) {
    return KeyEvent{key, std::move(text), number, modifiers};
}

// The bytes come from a literal, so a zero byte would cut them short. A hex escape also takes in
// every hex digit after it: ESC followed by the letter b has to be written as two adjacent
// literals.
struct KeyCase {
    const char* name;
    std::string bytes;
    KeyEvent expected;
};

class SingleKeyTest : public ::testing::TestWithParam<KeyCase> {};

// The count is asserted first because events[0] does not exist when nothing was parsed. The last
// check matters most for the lone ESC, which must come out at once and not be held as the start of
// a sequence.
TEST_P(SingleKeyTest, ParsesTheWholeReadAsOneKey) {
    InputParser parser;
    const auto events = parser.feed(GetParam().bytes);
    ASSERT_EQ(events.size(), 1U) << GetParam().name;
    EXPECT_EQ(std::get<KeyEvent>(events[0]), GetParam().expected) << GetParam().name;
    EXPECT_FALSE(parser.hasPending()) << GetParam().name;
}

// Control bytes map to letters by adding 0x60, so 0x03 is "c"; 0x08 would be "h" by that rule but
// is expected as Backspace. In "1;5A" the second parameter is one more than the modifier bits, so
// 5 means 4, which is Ctrl. Several encodings of one key, such as the three for F1, must give
// equal events.
INSTANTIATE_TEST_SUITE_P(
    Keys, SingleKeyTest,
    ::testing::Values(
        KeyCase{"digit", "9", keyOf(Key::Character, "9")},
        KeyCase{"umlaut", "\xC3\xA4", keyOf(Key::Character, "ä")},
        KeyCase{"emoji", "\xF0\x9F\x98\x80", keyOf(Key::Character, "😀")},
        KeyCase{"carriage return", "\r", keyOf(Key::Enter)},
        KeyCase{"line feed", "\n", keyOf(Key::Enter)}, KeyCase{"tab", "\t", keyOf(Key::Tab)},
        KeyCase{"shift tab", "\x1b[Z", keyOf(Key::BackTab, {}, 0, kModShift)},
        KeyCase{"delete byte", "\x7f", keyOf(Key::Backspace)},
        KeyCase{"ctrl h", "\x08", keyOf(Key::Backspace)},
        KeyCase{"ctrl c", "\x03", keyOf(Key::Control, "c", 0, kModCtrl)},
        KeyCase{"up", "\x1b[A", keyOf(Key::Up)}, KeyCase{"down", "\x1b[B", keyOf(Key::Down)},
        KeyCase{"right", "\x1b[C", keyOf(Key::Right)},
        KeyCase{"left application mode", "\x1bOD", keyOf(Key::Left)},
        KeyCase{"ctrl up", "\x1b[1;5A", keyOf(Key::Up, {}, 0, kModCtrl)},
        KeyCase{"home", "\x1b[H", keyOf(Key::Home)},
        KeyCase{"home vt", "\x1b[1~", keyOf(Key::Home)}, KeyCase{"end", "\x1b[F", keyOf(Key::End)},
        KeyCase{"end vt", "\x1b[4~", keyOf(Key::End)},
        KeyCase{"page up", "\x1b[5~", keyOf(Key::PageUp)},
        KeyCase{"page down", "\x1b[6~", keyOf(Key::PageDown)},
        KeyCase{"delete", "\x1b[3~", keyOf(Key::Delete)},
        KeyCase{"f1 ss3", "\x1bOP", keyOf(Key::Function, {}, 1)},
        KeyCase{"f1 vt", "\x1b[11~", keyOf(Key::Function, {}, 1)},
        KeyCase{"f1 linux console", "\x1b[[A", keyOf(Key::Function, {}, 1)},
        KeyCase{"f12", "\x1b[24~", keyOf(Key::Function, {}, 12)},
        KeyCase{"lone escape", "\x1b", keyOf(Key::Escape)},
        KeyCase{"alt q", "\x1bq", keyOf(Key::Character, "q", 0, kModAlt)}));

// The ESC before "[B" opens a sequence and gives one Down, while the last ESC has no byte after it
// and gives Escape.
TEST(InputParserTest, SeveralKeysInOneRead) {
    InputParser parser;
    const auto events = parser.feed("91\r\x1b[B\x1b");
    ASSERT_EQ(events.size(), 5U);
    EXPECT_EQ(std::get<KeyEvent>(events[0]).text, "9");
    EXPECT_EQ(std::get<KeyEvent>(events[1]).text, "1");
    EXPECT_EQ(std::get<KeyEvent>(events[2]).key, Key::Enter);
    EXPECT_EQ(std::get<KeyEvent>(events[3]).key, Key::Down);
    EXPECT_EQ(std::get<KeyEvent>(events[4]).key, Key::Escape)
        << "an ESC that ends the read is the Esc key, without waiting";
}

// An ESC before a character means Alt, as in the "alt q" row, but a second ESC must not be taken
// as the character of such a pair.
TEST(InputParserTest, TwoEscapesAreTwoEscKeys) {
    InputParser parser;
    const auto events = parser.feed("\x1b\x1b");
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(std::get<KeyEvent>(events[1]).key, Key::Escape);
}

// Once "[" has followed the ESC, the end of the read no longer settles it as the Esc key. The
// parser keeps "ESC[1;" and joins it to "5B", which makes Ctrl-Down; without that, "5" and "B"
// would arrive as typed characters.
TEST(InputParserTest, SequenceSplitAcrossReadsIsHeldUntilComplete) {
    InputParser parser;
    EXPECT_TRUE(parser.feed("\x1b[1;").empty());
    EXPECT_TRUE(parser.hasPending());
    const auto events = parser.feed("5B");
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(std::get<KeyEvent>(events[0]), keyOf(Key::Down, {}, 0, kModCtrl));
    EXPECT_FALSE(parser.hasPending());
}

// The check mark is the three bytes E2 9C 93. The first two give no event, the third completes the
// character, and the "x" behind it is an event of its own.
TEST(InputParserTest, CharacterSplitAcrossReadsIsHeldUntilComplete) {
    InputParser parser;
    EXPECT_TRUE(parser.feed("\xE2\x9C").empty());
    const auto events = parser.feed("\x93x");
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(std::get<KeyEvent>(events[0]).text, "✓");
}

// Flushing replays the held bytes as keys, so "ESC[" becomes Escape and the character "[" and
// nothing typed is lost.
TEST(InputParserTest, FlushingAnUnfinishedSequenceGivesEscAndTheRest) {
    InputParser parser;
    EXPECT_TRUE(parser.feed("\x1b[").empty());
    const auto events = parser.flushPending();
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(std::get<KeyEvent>(events[0]).key, Key::Escape);
    EXPECT_EQ(std::get<KeyEvent>(events[1]).text, "[");
    EXPECT_FALSE(parser.hasPending());
}

// An unknown sequence is consumed up to and including its final byte, "c" in the first and "~" in
// the second, so just "a" and "b" remain.
TEST(InputParserTest, UnknownSequencesAreDroppedWithoutEatingWhatFollows) {
    InputParser parser;
    const auto events = parser.feed("\x1b[?1;2c"
                                    "a\x1b[99~b");
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(std::get<KeyEvent>(events[0]).text, "a");
    EXPECT_EQ(std::get<KeyEvent>(events[1]).text, "b");
}

struct MouseCase {
    const char* name;
    std::string bytes;
    MouseEvent expected;
};

class MouseReportTest : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseReportTest, ParsesSgrReports) {
    InputParser parser;
    const auto events = parser.feed(GetParam().bytes);
    ASSERT_EQ(events.size(), 1U) << GetParam().name;
    EXPECT_EQ(std::get<MouseEvent>(events[0]), GetParam().expected) << GetParam().name;
}

// Reports count columns and rows from 1 and events from 0, so 10;5 becomes 9, 4. A final "M" is a
// press and "m" a release. The first number carries flags on top of the button: 16 is Ctrl with
// button 0, and 32 is motion with button 0, hence a drag.
INSTANTIATE_TEST_SUITE_P(
    Reports, MouseReportTest,
    ::testing::Values(
        MouseCase{"left press", "\x1b[<0;10;5M", {MouseAction::Press, 0, 9, 4, kModNone}},
        MouseCase{"left release", "\x1b[<0;10;5m", {MouseAction::Release, 0, 9, 4, kModNone}},
        MouseCase{"right press", "\x1b[<2;1;1M", {MouseAction::Press, 2, 0, 0, kModNone}},
        MouseCase{"wheel up", "\x1b[<64;3;7M", {MouseAction::WheelUp, 0, 2, 6, kModNone}},
        MouseCase{"wheel down", "\x1b[<65;3;7M", {MouseAction::WheelDown, 0, 2, 6, kModNone}},
        MouseCase{"drag", "\x1b[<32;4;4M", {MouseAction::Drag, 0, 3, 3, kModNone}},
        MouseCase{"ctrl click", "\x1b[<16;200;100M", {MouseAction::Press, 0, 199, 99, kModCtrl}}));

// The first read holds a column of 0, which lies before the first column, a report with two
// numbers where three are needed, and 66, which is neither wheel up nor wheel down. In the second,
// 31 is button code 3 plus the modifier bits 4, 8 and 16, and 35 is 3 plus the motion flag 32.
TEST(InputParserTest, MalformedMouseReportsAreIgnored) {
    InputParser parser;
    EXPECT_TRUE(parser.feed("\x1b[<0;0;5M\x1b[<1;2M\x1b[<66;1;1M").empty());
    // Button code 3 names no button; only motion may carry it, and motion without a button
    // is no drag. With modifiers or as a release it is still no button.
    EXPECT_TRUE(parser.feed("\x1b[<3;4;5M\x1b[<31;4;5M\x1b[<3;4;5m\x1b[<35;4;5M").empty());
}

// Inside a paste "\r" is text, not Enter. The ESC that ends the first read may begin the end
// marker, so it is held back; "[201~" then completes the marker, and the ESC does not show up in
// the pasted text.
TEST(InputParserTest, BracketedPasteIsTextNotKeys) {
    InputParser parser;
    EXPECT_TRUE(parser.feed("\x1b[200~12\r\x1b").empty());
    EXPECT_FALSE(parser.hasPending()) << "a paste is never cut short by the Esc timeout";
    const auto events = parser.feed("[201~q");
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(std::get<PasteEvent>(events[0]).text, "12\r");
    EXPECT_EQ(std::get<KeyEvent>(events[1]).text, "q");
}

// No end marker arrives here. Ctrl-C itself closes the paste: the text gathered so far comes
// first, then the key, and the next read is parsed as keys.
TEST(InputParserTest, CtrlCGetsThroughAPasteThatHasNotEnded) {
    InputParser parser;
    const auto events = parser.feed("\x1b[200~12\x03");
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(std::get<PasteEvent>(events[0]).text, "12");
    EXPECT_EQ(std::get<KeyEvent>(events[1]), (KeyEvent{Key::Control, "c", 0, kModCtrl}));
    EXPECT_FALSE(parser.inPaste());
    EXPECT_EQ(std::get<KeyEvent>(parser.feed("3").at(0)).text, "3") << "keys are keys again";
}

// The paste stops in the middle of what could be its end marker. Flushing adds those bytes,
// "ESC[20", to the pasted text instead of replaying them as keys, as happens outside a paste.
TEST(InputParserTest, AStalledPasteEndsWithWhatCameWhenFlushed) {
    InputParser parser;
    EXPECT_TRUE(parser.feed("\x1b[200~12\x1b[20").empty());
    EXPECT_TRUE(parser.inPaste());
    const auto events = parser.flushPending();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(std::get<PasteEvent>(events[0]).text, "12\x1b[20");
    EXPECT_FALSE(parser.inPaste());
    EXPECT_EQ(std::get<KeyEvent>(parser.feed("q").at(0)).text, "q") << "keys are keys again";
}

} // namespace
} // namespace quorvex
