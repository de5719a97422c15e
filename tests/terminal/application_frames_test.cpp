/*
 * Drives the launched application with raw key bytes and compares the whole terminal screen, row
 * by row, with a picture written in the source. One parameterized test does the work: a case gives
 * the terminal size, the keys from the main menu, a text to wait for and the expected rows, and
 * the grid's text is split into rows to be compared with them. The order matters: size, draw,
 * keys, wait, further keys, comparison. Results are computed on a queue, so a frame compared
 * without the wait could still be the one before the answer.
 */
#include "launched_window_test.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace quorvex {
namespace {

// Keys from the main menu to a screen of the application, the size of the terminal, and the
// frame it shows there, line by line without trailing spaces.
struct FrameCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters, digits or underscores, as gtest refuses other characters there.
    const char* name;
    // Raw terminal bytes, starting with the menu's cursor on Check: ESC [ B is Down and \r is the
    // return key. One Down then \r opens List, two open Next and four open Factorize, so moving a
    // menu row changes these strings. After the digits, \r ends the entry in a field.
    std::string keys;
    // Shown once the keys have had their effect (a result computed on its queue).
    std::string awaited;
    // The narrow cases use 40 by 14, the smallest terminal the application draws its screens in;
    // the others use 80 by 24.
    int columns;
    int rows;
    // Must hold `rows` entries, since blank rows are compared too: ListEntry has four empty
    // strings between its button and its hint line. Leading spaces count, as they fix the column
    // of the text.
    std::vector<std::string> frame;
    // Sent once `awaited` shows (scrolling the result, say).
    std::string thenKeys = {};
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of FrameCase.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const FrameCase& entry, std::ostream* out) {
    *out << entry.name;
}

// A newline at the end gives no extra entry, while a blank row in the middle stays as an empty
// string: "ab  \n\ncd\n" gives "ab", "" and "cd". Empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // find() returns npos, the largest size_t, when no newline is left; the minimum turns that
        // into the end of the text, so a last line without a newline is kept.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        // For a row of spaces, or an empty one, find_last_not_of() returns npos, and npos + 1
        // wraps to 0, so the whole row is erased. For "ab  " it returns 1 and the erasing starts
        // at 2.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

class ApplicationFrameTest : public LaunchedWindowTest,
                             public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ApplicationFrameTest, ShowsTheFrameAsText) {
    const FrameCase& expected = GetParam();
    // The size is set and drawn before the first key goes in, so the keys act on a window already
    // laid out for this case's terminal.
    columns = expected.columns;
    rows = expected.rows;
    draw();
    // Stops the test when the awaited text does not come, with the grid as it was then; comparing
    // the frame after that would only add a long second failure.
    ASSERT_TRUE(sendUntilShown(expected.keys, expected.awaited)) << grid->toText();
    // Empty for the cases that leave `thenKeys` out. Nothing is awaited afterwards, so these keys
    // must have their effect by the time send() returns: scrolling suits them, a computed result
    // does not.
    send(expected.thenKeys);
    // Compares the number of rows as well as their text, so a missing or added row fails even when
    // it is blank.
    EXPECT_EQ(linesOf(grid->toText()), expected.frame);
}

// The two Check cases send the same keys and differ by End alone. The panel shows ten rows at 40
// by 14 and the verdict has fifteen, so End scrolls by 5: "Prime:" moves from the seventh row
// inside the border to the second, and the arrow at the right changes from ▼ to ▲. ListResult
// types 10 before 1, yet its frame reads From: 1 and To: 10, and its count of 5 includes 1 itself
// beside 2, 3, 5 and 7. ListAlert enters 5 twice to get the alert instead of a result.
INSTANTIATE_TEST_SUITE_P(
    Screens, ApplicationFrameTest,
    ::testing::Values(
        FrameCase{"ListEntry",
                  "\x1b[B\r10\r1",
                  "List",
                  40,
                  14,
                  {
                      " ‹ Quorvex        List",
                      "────────────────────────────────────────",
                      "        10",
                      "        ────────────────────────",
                      "",
                      "        1",
                      "        ────────────────────────",
                      "",
                      "                  List",
                      "",
                      "",
                      "",
                      "",
                      " type  ⏎ go  Tab next  F1 keys",
                  }},
        FrameCase{"ListAlert",
                  "\x1b[B\r5\r5\r",
                  "Same",
                  40,
                  14,
                  {
                      " ‹ Quorvex        List",
                      "────────────────────────────────────────",
                      "╭─────────────────────────────────────╮",
                      "│      Same number entered twice      │",
                      "│                                     │",
                      "│ Please enter two different numbers. │",
                      "│   To check if a single number is    │",
                      "│          prime, use Check           │",
                      "│                                     │",
                      "│                 OK                  │",
                      "╰─────────────────────────────────────╯",
                      "",
                      "",
                      " Tab next  ⏎ press  Esc back  ? keys",
                  }},
        FrameCase{
            "ListResult",
            "\x1b[B\r10\r1\r",
            "Count: 5",
            80,
            24,
            {
                " ‹ Quorvex                            List",
                "─╭────────────────────────────────────────────────────────────────────────────╮─",
                " │                                  From: 1                                   │",
                " │                                   To: 10                                   │",
                " │                                  Count: 5                                  │",
                " │                                                                            │",
                " │  1. 1                                                                      │",
                " │  2. 2                                                                      │",
                " │  3. 3                                                                      │",
                " │  4. 5                                                                      │",
                " │  5. 7                                                                      │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │  Top   Bottom                                                              │",
                " │                                                                            │",
                " │  ⇪ Share                                                             Done  │",
                " ╰────────────────────────────────────────────────────────────────────────────╯",
                " ↑↓ move  c copy  Esc back  ? keys",
            }},
        FrameCase{"FactorizeResult",
                  "\x1b[B\x1b[B\x1b[B\x1b[B\r12\r",
                  "Count: 2",
                  40,
                  14,
                  {
                      " ‹ Quorvex     Factorize",
                      "─╭────────────────────────────────────╮─",
                      " │             Value: 12              │",
                      " │              Count: 2              │",
                      " │                                    │",
                      " │  1. 2²                             │",
                      " │  2. 3                              │",
                      " │                                    │",
                      " │                                    │",
                      " │  Top   Bottom                      │",
                      " │                                    │",
                      " │  ⇪ Share                     Done  │",
                      " ╰────────────────────────────────────╯",
                      " ↑↓ move  c copy  Esc back  ? keys",
                  }},
        FrameCase{
            "NextResult",
            "\x1b[B\x1b[B\r13\r",
            "17",
            80,
            24,
            {
                " ‹ Quorvex                            Next",
                "─╭────────────────────────────────────────────────────────────────────────────╮─",
                " │                                                                            │",
                " │                                                                            │",
                " │                                   Value:                                   │",
                " │                                     13                                     │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                Next prime:                                 │",
                " │                                     17                                     │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │                                                                            │",
                " │  ⇪ Share                                                             Done  │",
                " ╰────────────────────────────────────────────────────────────────────────────╯",
                " Tab next  ⏎ press  Esc back  ? keys",
            }},
        FrameCase{"CheckVerdictTop",
                  "\r91\r",
                  "Value",
                  40,
                  14,
                  {
                      " ‹ Quorvex       Check",
                      "─╭────────────────────────────────────╮─",
                      " │                                    │",
                      " │                                    │",
                      " │               Value:               │",
                      " │                 91                 │",
                      " │                                    │",
                      " │                                    │",
                      " │               Prime:               │",
                      " │                 No                 │",
                      " │                                    │",
                      " │                                   ▼│",
                      " ╰────────────────────────────────────╯",
                      " ↑↓ scroll  Tab next  Esc back  ? keys",
                  }},
        // The verdict does not fit: End scrolls the panel to "Factor:" and the toolbar.
        FrameCase{"CheckVerdictScrolled",
                  "\r91\r",
                  "Value",
                  40,
                  14,
                  {
                      " ‹ Quorvex       Check",
                      "─╭────────────────────────────────────╮─",
                      " │                                   ▲│",
                      " │               Prime:               │",
                      " │                 No                 │",
                      " │                                    │",
                      " │                                    │",
                      " │              Factor:               │",
                      " │                 7                  │",
                      " │                                    │",
                      " │                                    │",
                      " │  ⇪ Share                     Done  │",
                      " ╰────────────────────────────────────╯",
                      " ↑↓ scroll  Tab next  Esc back  ? keys",
                  },
                  "\x1b[F"}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvex
