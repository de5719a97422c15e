/*
 * Runs escapeForTerminal over a table of strings: control characters, bytes that do not form valid
 * UTF-8 and the backslash must come back as visible escapes, while printable text, multi-byte
 * characters included, must pass unchanged.
 */
#include "platform/terminal_text.hpp"

#include <gtest/gtest.h>
#include <string>

namespace quorvex {
namespace {

struct EscapedText {
    std::string text;
    std::string shown;
};

// gtest prints a failing case through this, so "\r\n\t" appears in the output as \x0d\x0a\x09 and
// not as real line breaks.
std::ostream& operator<<(std::ostream& out, const EscapedText& test) {
    return out << escapeForTerminal(test.text);
}

class TerminalTextTest : public ::testing::TestWithParam<EscapedText> {};

TEST_P(TerminalTextTest, ControlCharactersAndBrokenBytesAreShownEscaped) {
    EXPECT_EQ(escapeForTerminal(GetParam().text), GetParam().shown);
}

// Some literals are built in a special way. The string with a NUL needs its length of 3, or it
// would end after "a". The "31m" is a separate literal because 3 and 1 are hex digits and would
// join the \x9b escape. The backslash is doubled, so typed text that looks like an escape stays
// distinct from a real one.
INSTANTIATE_TEST_SUITE_P(
    Bytes, TerminalTextTest,
    ::testing::Values(EscapedText{"12ab", "12ab"}, EscapedText{"plain ✓ text", "plain ✓ text"},
                      EscapedText{"\x1b]2;X\x07", "\\x1b]2;X\\x07"},
                      EscapedText{std::string("a\0b", 3), "a\\x00b"},
                      EscapedText{"\r\n\t", "\\x0d\\x0a\\x09"}, EscapedText{"a\\b", "a\\\\b"},
                      EscapedText{"\x7f\xc2\x9b", "\\x7f\\xc2\\x9b"}, // DEL and C1 CSI
                      EscapedText{"\xc2\x9b"
                                  "31m",
                                  "\\xc2\\x9b31m"},
                      EscapedText{"\xc2\xa0\xc3\xa9\u20ac\U0001F600\xEF\xBF\xBD",
                                  "\xc2\xa0\xc3\xa9\u20ac\U0001F600\xEF\xBF\xBD"},
                      EscapedText{"bad \xff\xfe byte", "bad \\xff\\xfe byte"}, // not UTF-8
                      EscapedText{"\xc3", "\\xc3"},                            // cut short
                      EscapedText{"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},          // overlong
                      EscapedText{"\xed\xa0\x80", "\\xed\\xa0\\x80"}));        // surrogate

} // namespace
} // namespace quorvex
