/*
 * Checks what keys, pastes, clicks and the wheel do to the launched application, looking at
 * fields, focus, pasteboard and the drawn grid. The tests send the bytes a terminal would send and
 * then read the state those bytes should have left, so the steps inside a test build on each
 * other. Screens are opened by their row in the menu, counted from 0 for Check. A second suite
 * runs one scrolling panel through a table of key strings and compares its offset.
 */
#include "launched_window_test.hpp"

#include <ostream>
#include <string>

namespace quorvex {
namespace {

using namespace keys;

class ApplicationKeysTest : public LaunchedWindowTest {};

// The text is followed from step to step: two Lefts put the caret between 3 and 4, so 9 gives
// 123945; Home and Delete take the 1, and Ctrl-E and Backspace the 5. Ctrl-W removes 2394 but
// leaves the space before it. The field must end empty, or the final 91 would be part of a longer
// number.
TEST_F(ApplicationKeysTest, TextFieldsEditAtTheCaretAsReadlineDoes) {
    open(0);
    const auto field = keyboardField();
    ASSERT_TRUE(field);
    send("12345");
    send(std::string(kLeft) + kLeft + "9");
    EXPECT_EQ(field->text(), "123945");
    send(std::string(kHome) + kDelete);
    EXPECT_EQ(field->text(), "23945");
    send("\x05"); // Ctrl-E
    send(kBackspace);
    EXPECT_EQ(field->text(), "2394");
    send("\x01"); // Ctrl-A
    send("\x1b[200~7 \x1b[201~");
    EXPECT_EQ(field->text(), "7 2394") << "a paste goes in at the caret";
    send("\x05\x17"); // Ctrl-E, Ctrl-W
    EXPECT_EQ(field->text(), "7 ");
    send("\x15"); // Ctrl-U
    EXPECT_EQ(field->text(), "");
    send("91\r");
    EXPECT_TRUE(sendUntilShown("", "Factor:"));
}

// The focus goes from first field to second, to button, and round again. The return key differs:
// in the first field it moves on, and in the second, with both filled, it asks for the result.
TEST_F(ApplicationKeysTest, ListFieldsAreReachedWithTabAndTheReturnKey) {
    open(1);
    const auto first = keyboardField();
    ASSERT_TRUE(first);
    send(std::string("10") + kTab);
    const auto second = keyboardField();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    send("1");
    EXPECT_EQ(second->text(), "1");
    send(std::string(kTab) + kTab);
    EXPECT_EQ(keyboardField(), first) << "Tab goes round the button back to the first field";
    send(kEnter);
    EXPECT_EQ(keyboardField(), second) << "the return key moves on to the second field";
    EXPECT_TRUE(sendUntilShown(kEnter, "Count: 5"));
    EXPECT_TRUE(shows("5. 7"));
}

// The list counts 1 as its first row, so a prime stands one row below its rank: 31 is the 11th
// prime and has row 12, and the 78498 primes below a million give 78499 rows. At the end, three
// rows down from row 1 is row 4, which holds 5.
TEST_F(ApplicationKeysTest, JumpToBottomShowsTheLastPrimeAndCCopiesTheRowsPrime) {
    open(1);
    ASSERT_TRUE(sendUntilShown("1000000\r1\r", "Count: 78499"));
    EXPECT_TRUE(shows("12. 31"));
    EXPECT_TRUE(shows(" ↑↓ move  c copy  ")) << "a row opens nothing, so Enter is not offered";
    // From the table: Tab to Top, Tab to Bottom, Enter.
    send(std::string(kTab) + kTab + kEnter);
    EXPECT_TRUE(shows("78499. 999983"));
    EXPECT_FALSE(shows("12. 31"));
    send("c");
    EXPECT_EQ(harness.pasteboardString(), "999983") << "the prime, not its number";
    EXPECT_FALSE(harness.presentedMenu()) << "through the row's Copy menu, closed again";
    send(std::string("\x1b[Z") + kEnter); // Shift-Tab to Top
    EXPECT_TRUE(shows("1. 1"));
    send("\x1b[Zjjjc"); // Shift-Tab to the table, three rows down

    EXPECT_EQ(harness.pasteboardString(), "5");
}

TEST_F(ApplicationKeysTest, FactorsNextAndPreviousFromTheMenu) {
    open(4);
    ASSERT_TRUE(sendUntilShown("12\r", "Count: 2"));
    EXPECT_TRUE(shows("1. 2²"));
    send("c");
    EXPECT_EQ(harness.pasteboardString(), "2²");
    send("\x1b");
    send("\x1b"); // back to the menu
    open(2);
    EXPECT_TRUE(sendUntilShown("13\r", "Next prime:"));
    EXPECT_TRUE(shows("17"));
}

// Mouse reports are ESC [ < button ; column ; row, counted from 1, ending in M for a press and m
// for a release. Both the keyboard and the drawn focus must follow the click; the last two checks
// show that the digits went to separate fields.
TEST_F(ApplicationKeysTest, AClickOnEachListFieldGivesItTheKeyboard) {
    columns = 40;
    rows = 14;
    draw();
    open(1);
    const auto first = keyboardField();
    ASSERT_TRUE(first);
    send("\x1b[<0;12;6M\x1b[<0;12;6m"); // the second field, on the fifth line under the bar
    const auto second = keyboardField();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(state.focus(), second);
    send("1");
    EXPECT_EQ(second->text(), "1");
    send("\x1b[<0;12;3M\x1b[<0;12;3m"); // the first field
    EXPECT_EQ(keyboardField(), first);
    EXPECT_EQ(state.focus(), first);
    send("10");
    EXPECT_EQ(first->text(), "10");
    EXPECT_EQ(second->text(), "1");
}

// Button 65 is the wheel turned down and 64 turned up. A step moves the cursor one row: 20 down
// from row 1 reach row 21, which holds 71, and two up reach row 19, which holds 61.
TEST_F(ApplicationKeysTest, TheWheelMovesThroughAResultTable) {
    open(1);
    ASSERT_TRUE(sendUntilShown("1000\r1\r", "Count: 169"));
    std::string wheelDown;
    for (int step = 0; step < 20; ++step) {
        wheelDown += "\x1b[<65;20;10M";
    }
    send(wheelDown);
    EXPECT_TRUE(shows("21. 71")) << grid->toText();
    EXPECT_FALSE(shows("│  1. 1 ")) << "the first row scrolled away";
    send("\x1b[<64;20;10M\x1b[<64;20;10M");
    EXPECT_TRUE(shows("19. 61"));
    send("c");
    EXPECT_EQ(harness.pasteboardString(), "61") << "the wheel moved the cursor, row 19";
}

// Whole rows are compared, so a leftover of the longer message behind a shorter one would fail.
// The message stays until the next key, here Down.
TEST_F(ApplicationKeysTest, F2SaysWhatItDidFromTheFirstPressThenTheHintComesBackWhole) {
    const std::string hint = " ↑↓ move  ⏎ open  m menu  q quit  ? keys";
    EXPECT_EQ(grid->rowText(rows - 1), hint);
    send("\x1bOQ");
    EXPECT_EQ(grid->rowText(rows - 1), " Mouse off: select text freely");
    send("\x1bOQ");
    EXPECT_EQ(grid->rowText(rows - 1), " Mouse on");
    send(kDown);
    EXPECT_EQ(grid->rowText(rows - 1), hint);
}

// The small terminal replaces the frame by a notice; equality with the first frame shows that
// nothing of the notice stays behind and no part is left undrawn.
TEST_F(ApplicationKeysTest, AFrameAfterATooSmallTerminalIsWhole) {
    const std::string before = grid->toText();
    columns = 30;
    rows = 10;
    draw();
    EXPECT_TRUE(shows("needs at least 40×14"));
    columns = 80;
    rows = 24;
    draw();
    EXPECT_EQ(grid->toText(), before);
}

// The Check verdict of 91 is five lines taller than its panel at 40x14; each way to scroll
// moves the panel's offset, kept within the content.
struct PanelScrollCase {
    const char* name;
    std::string keys;
    // Lines scrolled off the top of the panel, from 0 at the start to 5 at the end.
    int offset;
};

void PrintTo(const PanelScrollCase& entry, std::ostream* out) {
    *out << entry.name;
}

class PanelScrollTest : public ApplicationKeysTest,
                        public ::testing::WithParamInterface<PanelScrollCase> {};

TEST_P(PanelScrollTest, ScrollsTheVerdictThatDoesNotFit) {
    columns = 40;
    rows = 14;
    draw();
    ASSERT_TRUE(sendUntilShown("\r91\r", "Value:"));
    const auto panel = harness.window()->topmostViewController()->view();
    // A precondition for the key cases: with the focus elsewhere, an unchanged offset of 0 would
    // say nothing about the limit at the top.
    ASSERT_EQ(state.focus(), panel) << "the panel that scrolls takes the focus first";
    send(GetParam().keys);
    EXPECT_EQ(state.panelOffset(*panel), GetParam().offset);
}

// The limits show in the numbers: Page Down stops at 5, k at the top stays at 0, and End then Up
// gives 5 - 1 = 4. The wheel acts by the position in its report: at row 6 it scrolls the panel, at
// row 14, the hint line, it does not. After Tab the focus has left, so j moves nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, PanelScrollTest,
    ::testing::Values(PanelScrollCase{"J", "j", 1}, PanelScrollCase{"DownTwice", "\x1b[B\x1b[B", 2},
                      PanelScrollCase{"KAtTheTop", "k", 0},
                      PanelScrollCase{"PageDownStopsAtTheEnd", "\x1b[6~", 5},
                      PanelScrollCase{"EndThenUp", "\x1b[F\x1b[A", 4},
                      PanelScrollCase{"EndThenPageUp", "\x1b[F\x1b[5~", 0},
                      PanelScrollCase{"EndThenHome", "\x1b[F\x1b[H", 0},
                      PanelScrollCase{"WheelDownInThePanel", "\x1b[<65;10;6M\x1b[<65;10;6M", 2},
                      PanelScrollCase{"WheelUpAfterEnd", "\x1b[F\x1b[<64;10;6M", 4},
                      PanelScrollCase{"WheelOutsideThePanel", "\x1b[<65;1;14M", 0},
                      PanelScrollCase{"TabLeavesThePanel", "\tj", 0}),
    [](const ::testing::TestParamInfo<PanelScrollCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
} // namespace quorvex
