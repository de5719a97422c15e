/*
 * Checks how the text of one field becomes a number and whether a screen accepts that number.
 * parseNumberEntry trims and converts the text, or gives a reason for refusing it;
 * validateEntryNumber then applies the range rule of the screen to the parsed number. Zero
 * therefore passes the first step and is refused in the second. Trimming is also tested directly
 * through trimEntryText, with each blank encoded as UTF-8 by a small helper.
 */
#include "entry/number_entry.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace quorvex {

// Reads number() only after ok(), and the reason otherwise. It stands outside the unnamed
// namespace so that GoogleTest can find it through the type's own namespace.
void PrintTo(const EntryResult& result, std::ostream* out) {
    if (result.ok()) {
        *out << "number " << result.number();
    } else {
        *out << "reason " << static_cast<int>(result.reason());
    }
}

namespace {

struct ParseCase {
    const char* label;
    std::optional<std::string_view> text;
    // Rows give either a reason or a Number here, and both convert to EntryResult.
    EntryResult expected;
};

void PrintTo(const ParseCase& parseCase, std::ostream* out) {
    *out << parseCase.label;
}

class ParseNumberEntryTest : public testing::TestWithParam<ParseCase> {};

// Emptiness is judged before trimming: "" gives noNumber, but "   " gives notNumeric. A minus is
// accepted only if nothing but zeros follows, so "-0000" gives 0 and "-05" is refused. Leading
// zeros do not count towards the size, so 42 after twenty-two zeros is still 42.
TEST_P(ParseNumberEntryTest, GivesTheNumberOrTheFirstFailingReason) {
    EXPECT_EQ(parseNumberEntry(GetParam().text), GetParam().expected);
}

using namespace std::string_view_literals;
// 2^64 - 1, the largest number the parser accepts; the row one above it has just as many digits,
// so a check of length alone would not refuse it.
constexpr Number kHighest = 18446744073709551615ULL;

// "\xFF" and "42" are separate literals because a hex escape takes every hex digit that follows,
// so "\xFF42" would be a single escape. An octal escape ends after three digits, so "4\0002" is 4,
// NUL and 2, and the sv suffix keeps the characters after the NUL. The no-break space is the bytes
// C2 A0 in UTF-8: the rows ending in \xA0 and \xC2 each hold half of one, which must not be
// trimmed as a blank.
INSTANTIATE_TEST_SUITE_P(
    SingleField, ParseNumberEntryTest,
    testing::Values(
        ParseCase{"absent text", std::nullopt, AlertReason::unknownError},
        ParseCase{"empty text", ""sv, AlertReason::noNumber},
        ParseCase{"spaces only", "   "sv, AlertReason::notNumeric},
        ParseCase{"tab only", "\t"sv, AlertReason::notNumeric},
        ParseCase{"no-break space only", "\u00A0"sv, AlertReason::notNumeric},
        ParseCase{"plain digits", "42"sv, Number{42}}, ParseCase{"zero parses", "0"sv, Number{0}},
        ParseCase{"space before", " 42"sv, Number{42}},
        ParseCase{"space after", "42 "sv, Number{42}},
        ParseCase{"tab before", "\t42"sv, Number{42}},
        ParseCase{"mixed blanks around", " \t 42\t  "sv, Number{42}},
        ParseCase{"no-break spaces", "\u00A042\u00A0"sv, Number{42}},
        ParseCase{"ideographic space", "\u300042"sv, Number{42}},
        ParseCase{"hair and math spaces", "\u200A42\u205F"sv, Number{42}},
        ParseCase{"ogham space mark", "\u168042\u202F"sv, Number{42}},
        ParseCase{"inner space", "4 2"sv, AlertReason::notNumeric},
        ParseCase{"plus sign", "+42"sv, Number{42}},
        ParseCase{"space inside sign", "+ 42"sv, AlertReason::notNumeric},
        ParseCase{"lone plus", "+"sv, AlertReason::notNumeric},
        ParseCase{"lone minus", "-"sv, AlertReason::notNumeric},
        ParseCase{"two signs", "+-0"sv, AlertReason::notNumeric},
        ParseCase{"minus zero", "-0"sv, Number{0}}, ParseCase{"minus zeros", "-0000"sv, Number{0}},
        ParseCase{"minus with many zeros", "-000000000000000000000000000000"sv, Number{0}},
        ParseCase{"minus five", "-5"sv, AlertReason::notNumeric},
        ParseCase{"minus zero then five", "-05"sv, AlertReason::notNumeric},
        ParseCase{"highest number", "18446744073709551615"sv, Number{kHighest}},
        ParseCase{"one above highest", "18446744073709551616"sv, AlertReason::notNumeric},
        ParseCase{"far above highest", "99999999999999999999"sv, AlertReason::notNumeric},
        ParseCase{"twenty-one digits", "100000000000000000000"sv, AlertReason::notNumeric},
        ParseCase{"leading zeros", "0007"sv, Number{7}},
        ParseCase{"twenty-two zeros", "000000000000000000000042"sv, Number{42}},
        ParseCase{"highest with zeros", "00000018446744073709551615"sv, Number{kHighest}},
        ParseCase{"decimal point", "3.0"sv, AlertReason::notNumeric},
        ParseCase{"thousands comma", "1,000"sv, AlertReason::notNumeric},
        ParseCase{"exponent", "1e5"sv, AlertReason::notNumeric},
        ParseCase{"hexadecimal", "0x10"sv, AlertReason::notNumeric},
        ParseCase{"letters", "abc"sv, AlertReason::notNumeric},
        ParseCase{"line feed after", "42\n"sv, AlertReason::notNumeric},
        ParseCase{"carriage return after", "42\r"sv, AlertReason::notNumeric},
        ParseCase{"line separator after", "42\u2028"sv, AlertReason::notNumeric},
        ParseCase{"zero-width space is not a space", "\u200B42"sv, AlertReason::notNumeric},
        ParseCase{"full-width digits", "\uFF14\uFF12"sv, AlertReason::notNumeric},
        ParseCase{"arabic-indic digits", "\u0664\u0662"sv, AlertReason::notNumeric},
        ParseCase{"embedded NUL", "4\0002"sv, AlertReason::notNumeric},
        ParseCase{"invalid lead byte",
                  "\xFF"
                  "42"sv,
                  AlertReason::notNumeric},
        ParseCase{"stray continuation byte", "42\xA0"sv, AlertReason::notNumeric},
        ParseCase{"truncated no-break space", "42\xC2"sv, AlertReason::notNumeric},
        ParseCase{"no-break space after a broken lead", "42\xE2\u00A0"sv, AlertReason::notNumeric},
        ParseCase{"truncated ideographic space", "42\xE3\x80"sv, AlertReason::notNumeric},
        ParseCase{"overlong space",
                  "\xC0\xA0"
                  "42"sv,
                  AlertReason::notNumeric},
        ParseCase{"overlong no-break space", "42\xE0\x82\xA0"sv, AlertReason::notNumeric},
        ParseCase{"space after stray continuation bytes", "42\x80\x80\x80\x80 "sv,
                  AlertReason::notNumeric}));

struct RangeRuleCase {
    EntryScreen screen;
    Number number;
    // No value means that the screen accepts the number.
    std::optional<AlertReason> expected;
};

class ValidateEntryNumberTest : public testing::TestWithParam<RangeRuleCase> {};

TEST_P(ValidateEntryNumberTest, AppliesTheScreensRangeRule) {
    EXPECT_EQ(validateEntryNumber(GetParam().screen, GetParam().number), GetParam().expected);
}

// The previous screen starts at 2, as 1 counts as the first prime and has none before it; it
// answers noPreviousPrime even for 0, where the other screens say notPositive. The highest number
// passes for next as well, so this rule sets no upper bound there.
INSTANTIATE_TEST_SUITE_P(
    EachScreen, ValidateEntryNumberTest,
    testing::Values(RangeRuleCase{EntryScreen::check, 0, AlertReason::notPositive},
                    RangeRuleCase{EntryScreen::check, 1, std::nullopt},
                    RangeRuleCase{EntryScreen::check, kHighest, std::nullopt},
                    RangeRuleCase{EntryScreen::factorize, 0, AlertReason::notPositive},
                    RangeRuleCase{EntryScreen::factorize, 1, std::nullopt},
                    RangeRuleCase{EntryScreen::next, 0, AlertReason::notPositive},
                    RangeRuleCase{EntryScreen::next, 1, std::nullopt},
                    RangeRuleCase{EntryScreen::next, kHighest, std::nullopt},
                    RangeRuleCase{EntryScreen::previous, 0, AlertReason::noPreviousPrime},
                    RangeRuleCase{EntryScreen::previous, 1, AlertReason::noPreviousPrime},
                    RangeRuleCase{EntryScreen::previous, 2, std::nullopt},
                    RangeRuleCase{EntryScreen::previous, kHighest, std::nullopt}));

TEST(NumberEntryTest, MinusZeroPassesTheParserAndBreaksTheRangeRule) {
    const EntryResult parsed = parseNumberEntry("-00");
    // ASSERT and not EXPECT, so that the test stops here if parsing failed and number() is not
    // read from a failed result.
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(validateEntryNumber(EntryScreen::check, parsed.number()), AlertReason::notPositive);
    EXPECT_EQ(validateEntryNumber(EntryScreen::previous, parsed.number()),
              AlertReason::noPreviousPrime);
}

// Encodes a code point up to 0xFFFF in one to three bytes; beyond that UTF-8 needs a fourth byte,
// which is not produced. For example, 0xA0 becomes C2 A0, and 0x1680 becomes E1 9A 80.
std::string utf8(char32_t code) {
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        // No mask is needed on the lead byte: below 0x800 the shift leaves at most five bits,
        // which fit beside the 0xC0 marker.
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        // The mask removes the top bits already stored in the lead byte. For 0x1680 the shift
        // gives 0x5A, the mask leaves 0x1A, and the byte is 0x9A.
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

TEST(NumberEntryTest, TrimsEverySpaceSeparatorAndTabButNothingNextToThem) {
    // The 17 characters of Unicode's space separator category, followed by the tab, which is a
    // control character and not in that category.
    const char32_t spaceSeparators[] = {0x20,   0xA0,   0x1680, 0x2000, 0x2001, 0x2002,
                                        0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                                        0x2009, 0x200A, 0x202F, 0x205F, 0x3000, 0x09};
    for (const char32_t code : spaceSeparators) {
        const std::string blank = utf8(code);
        // One blank in front and two behind, so trimming has to work at both ends and go on past
        // the first blank it removes.
        EXPECT_EQ(parseNumberEntry(blank + "42" + blank + blank), EntryResult{42})
            << std::hex << static_cast<unsigned>(code);
    }
    // Mostly the codes just below and above a separator, such as 0x1FFF and 0x200B around the run
    // 0x2000 to 0x200A, to catch a range that is off by one. The others are line breaks and
    // invisible characters that are easily taken for spaces.
    const char32_t neighbours[] = {0x0A,   0x0B,   0x0D,   0x1F,   0x21,   0x85,   0x9F,   0xA1,
                                   0x167F, 0x1681, 0x180E, 0x1FFF, 0x200B, 0x2028, 0x2029, 0x202E,
                                   0x2030, 0x205E, 0x2060, 0x2FFF, 0x3001, 0xFEFF};
    for (const char32_t code : neighbours) {
        EXPECT_EQ(parseNumberEntry(utf8(code) + "42"), EntryResult{AlertReason::notNumeric})
            << std::hex << static_cast<unsigned>(code);
        // Tried behind the digits too, as a character could be wrongly trimmed at one end only.
        EXPECT_EQ(parseNumberEntry("42" + utf8(code)), EntryResult{AlertReason::notNumeric})
            << std::hex << static_cast<unsigned>(code);
    }
}

TEST(NumberEntryTest, TrimmingKeepsInnerCharactersAndLineBreaks) {
    EXPECT_EQ(trimEntryText("\u3000 4 2\t"), "4 2");
    // The line feed is not a blank, so it stays and stops the trimming in front, while the space
    // behind is still removed.
    EXPECT_EQ(trimEntryText("\n42 "), "\n42");
    // Blanks alone trim to nothing, so the parser cannot tell them from an empty field by looking
    // at the trimmed text.
    EXPECT_EQ(trimEntryText(" \t\u00A0"), "");
}

} // namespace
} // namespace quorvex
