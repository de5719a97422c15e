/*
 * Feeds typed entries to parseCommandEntry and compares both parts of its answer: the result,
 * which is a number or an alert reason, and the oversize mark, which tells a value that is too
 * large from one refused for other reasons. Each entry of the table runs as a test of its own
 * through CommandEntryTest. quoteEntry, which shortens long entries, is tested apart from the
 * table.
 */
#include "cli/command_entry.hpp"
#include "cli/shown_text.hpp"

#include <gtest/gtest.h>
#include <string>

namespace quorvex::cli {
namespace {

struct ExpressionCase {
    std::string text;
    EntryResult expected;
    // Left out by the cases whose entry is not too large: "-5" is refused, yet with none here.
    Oversize oversize = Oversize::none;
};

// GoogleTest finds this by argument-dependent lookup and so shows a failing case by its text
// instead of by raw bytes.
std::ostream& operator<<(std::ostream& out, const ExpressionCase& entry) {
    return out << "'" << entry.text << "'";
}

class CommandEntryTest : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(CommandEntryTest, EvaluatesExactlyOrRefuses) {
    const CommandEntry entry = parseCommandEntry(GetParam().text);
    EXPECT_EQ(entry.result, GetParam().expected);
    EXPECT_EQ(entry.oversize, GetParam().oversize);
}

constexpr AlertReason kNotNumeric = AlertReason::notNumeric;
// The value passes 18446744073709551615, the highest unsigned 64-bit number; 2^64 is above it by
// one. A negative result such as -(9^99) is refused without this mark.
constexpr Oversize kAbove = Oversize::aboveHighest;
// A number or a step needs more than 1000 digits, even if the end result would be small. 2^3321
// has 1000 digits and passes, 2^3322 has 1001 and doesn't. Powers of 0, 1 and -1 stay short
// whatever the exponent, so 1^(10^40) is accepted.
constexpr Oversize kTooLong = Oversize::beyondExpressionDigits;

// n digits: a 1 followed by n - 1 zeros.
std::string powerOfTen(std::size_t digits) {
    // At least 1 digit must be asked for, as 0 would wrap round to a huge length. powerOfTen(1000)
    // is 10^999, the smallest number of 1000 digits.
    return "1" + std::string(digits - 1, '0');
}

// Several entries fix the order of operations. "-2^2+5" gives 1, since the power is taken before
// the sign, and "2^3^2" gives 512, since powers group from the right: 2^9, not 8^2. "2^2^2^2^2" is
// thus 2^65536, far past the digit limit. Deep nesting is refused too: ten thousand brackets
// around a 1 give no number, though the value is small.
INSTANTIATE_TEST_SUITE_P(
    Forms, CommandEntryTest,
    ::testing::Values(
        // Plain digits keep the entry rules, alerts and all.
        ExpressionCase{"007", Number{7}}, ExpressionCase{" +42\t", Number{42}},
        ExpressionCase{"-000", Number{0}}, ExpressionCase{"", AlertReason::noNumber},
        ExpressionCase{"   ", kNotNumeric}, ExpressionCase{"-5", kNotNumeric},
        ExpressionCase{"18446744073709551615", Number{18446744073709551615ULL}},
        ExpressionCase{"18446744073709551616", kNotNumeric, kAbove},
        ExpressionCase{"+000099999999999999999999", kNotNumeric, kAbove},
        // Expressions.
        ExpressionCase{"2^61-1", Number{2305843009213693951ULL}},
        ExpressionCase{"2**64 - 1", Number{18446744073709551615ULL}},
        ExpressionCase{"2^64", kNotNumeric, kAbove},
        ExpressionCase{"10^18", Number{1000000000000000000ULL}},
        ExpressionCase{"1e6", Number{1000000}}, ExpressionCase{"3E+2", Number{300}},
        ExpressionCase{"1e19", Number{10000000000000000000ULL}},
        ExpressionCase{"1e20", kNotNumeric, kAbove}, ExpressionCase{"0e99999", Number{0}},
        ExpressionCase{"(3+4)*5", Number{35}}, ExpressionCase{"2*3^2", Number{18}},
        ExpressionCase{"2^3^2", Number{512}}, ExpressionCase{"-2^2+5", Number{1}},
        ExpressionCase{"(-2)^3+9", Number{1}}, ExpressionCase{"0^0", Number{1}},
        ExpressionCase{"1^99999999999999999999999999", Number{1}},
        ExpressionCase{"10 - 3 - 2", Number{5}},
        // Intermediate values beyond 64 bits are exact.
        ExpressionCase{"2^100 - 2^100 + 7", Number{7}},
        ExpressionCase{"(2^62+1)*(2^62-1) - 2^124 + 3", Number{2}},
        ExpressionCase{"2^127", kNotNumeric, kAbove}, ExpressionCase{"9^99", kNotNumeric, kAbove},
        ExpressionCase{"-(9^99)", kNotNumeric}, ExpressionCase{"-(9^99) + 9^99", Number{0}},
        ExpressionCase{"2-5", kNotNumeric}, ExpressionCase{"2^-1", kNotNumeric},
        // Long digit runs are read exactly, never cut short.
        ExpressionCase{"10000000000000000000000000000000000000007-"
                       "10000000000000000000000000000000000000000+3",
                       Number{10}},
        ExpressionCase{
            "1329227995784915872903807060280344577-1329227995784915872903807060280344576",
            Number{1}},
        ExpressionCase{"27^44*(0)-3", kNotNumeric}, // -3, not a number too large
        ExpressionCase{"0*10^40+7", Number{7}}, ExpressionCase{"2^128-2^128+7", Number{7}},
        ExpressionCase{"1^(10^40)", Number{1}}, ExpressionCase{"0^(10^40)", Number{0}},
        ExpressionCase{"(-1)^(10^40+1)+2", Number{1}}, ExpressionCase{"(-1)^(10^40)", Number{1}},
        ExpressionCase{"(-7)^0", Number{1}},
        // Every number and step may have up to 1000 digits, and no more.
        ExpressionCase{powerOfTen(1000) + "*0+5", Number{5}},
        ExpressionCase{powerOfTen(1001) + "*0+5", kNotNumeric, kTooLong},
        ExpressionCase{std::string(5000, '0') + "12+1", Number{13}},
        ExpressionCase{"10^999*0+1", Number{1}},
        ExpressionCase{"10^1000*0+1", kNotNumeric, kTooLong},
        ExpressionCase{"1e999*0+3", Number{3}}, ExpressionCase{"1e1000*0+3", kNotNumeric, kTooLong},
        ExpressionCase{"2^3321*0+4", Number{4}},
        ExpressionCase{"2^3322*0+4", kNotNumeric, kTooLong},
        ExpressionCase{"(10^500)*(10^500)", kNotNumeric, kTooLong},
        ExpressionCase{"(10^999)*9+10^999", kNotNumeric, kTooLong},
        ExpressionCase{"-(10^999)*9-10^999", kNotNumeric, kTooLong},
        ExpressionCase{"(-2)^(10^40)", kNotNumeric, kTooLong},
        ExpressionCase{"0e" + std::string(5000, '9'), Number{0}},
        ExpressionCase{"2^2^2^2^2", kNotNumeric, kTooLong},
        // Not expressions.
        ExpressionCase{"3.0", kNotNumeric}, ExpressionCase{"1,000", kNotNumeric},
        ExpressionCase{"0x10", kNotNumeric}, ExpressionCase{"4 2", kNotNumeric},
        ExpressionCase{"2^", kNotNumeric}, ExpressionCase{"(2", kNotNumeric},
        ExpressionCase{"2)", kNotNumeric}, ExpressionCase{"1e", kNotNumeric},
        ExpressionCase{"e5", kNotNumeric}, ExpressionCase{"2***3", kNotNumeric},
        ExpressionCase{"2/1", kNotNumeric}, ExpressionCase{"\u0664\u0662", kNotNumeric},
        ExpressionCase{"1+\u00A01", kNotNumeric}, ExpressionCase{"42\n", kNotNumeric},
        ExpressionCase{std::string(10000, '(') + "1" + std::string(10000, ')'), kNotNumeric}));

TEST(QuoteEntryTest, LongEntriesAreCutBetweenCharacters) {
    EXPECT_EQ(quoteEntry("abc"), "'abc'");
    // With the flag set the dots are added although three bytes are well within the limit.
    EXPECT_EQ(quoteEntry("abc", true), "'abc...'");
    // The limit is 40 bytes, so 50 keep their first 40 and gain the dots.
    EXPECT_EQ(quoteEntry(std::string(50, 'x')), "'" + std::string(40, 'x') + "...'");
    // 39 bytes, then a two-byte character across the cut: it is left out whole.
    EXPECT_EQ(quoteEntry(std::string(39, 'x') + "\xc3\xa9yz"), "'" + std::string(39, 'x') + "...'");
}

} // namespace
} // namespace quorvex::cli
