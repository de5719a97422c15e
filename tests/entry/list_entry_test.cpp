/*
 * Checks how two entered texts become a pair of numbers or a failure with a reason and the field
 * at fault, and how a pair becomes an ordered range. Many rows hold two faults at once, which
 * fixes the order of the checks in parseListEntry: absence, emptiness, conversion, zero, then
 * equality. Each of these steps has to look at both fields before the next one starts. The pair
 * keeps the order of entry, and orderRange is what sorts it.
 */
#include "entry/list_entry.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string_view>

namespace quorvex {

// GoogleTest finds PrintTo by argument-dependent lookup, so this one has to stand in the namespace
// of ListEntryResult and not in the unnamed one below. It asks ok() first and reads only the side
// that the result holds.
void PrintTo(const ListEntryResult& result, std::ostream* out) {
    if (result.ok()) {
        *out << "pair " << result.pair().first << ", " << result.pair().second;
    } else {
        *out << "reason " << static_cast<int>(result.failure().reason) << " focus "
             << static_cast<int>(result.failure().focus);
    }
}

namespace {

using namespace std::string_view_literals;

struct PairCase {
    const char* label;
    std::optional<std::string_view> first;
    std::optional<std::string_view> second;
    ListEntryResult expected;
};

// Shows the label in failure messages instead of the raw bytes GoogleTest prints for a type it
// cannot print.
void PrintTo(const PairCase& pairCase, std::ostream* out) {
    *out << pairCase.label;
}

ListEntryFailure failure(AlertReason reason, EntryField focus) {
    return {reason, focus};
}

class ListPairRuleTest : public testing::TestWithParam<PairCase> {};

TEST_P(ListPairRuleTest, GivesThePairOrTheFirstReasonWithTheFieldAtFault) {
    EXPECT_EQ(parseListEntry(GetParam().first, GetParam().second), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    PairRule, ListPairRuleTest,
    testing::Values(
        PairCase{"first absent", std::nullopt, "5"sv,
                 failure(AlertReason::unknownError, EntryField::none)},
        PairCase{"second absent", "5"sv, std::nullopt,
                 failure(AlertReason::unknownError, EntryField::none)},
        PairCase{"absence wins over emptiness", ""sv, std::nullopt,
                 failure(AlertReason::unknownError, EntryField::none)},
        PairCase{"both empty", ""sv, ""sv, failure(AlertReason::noFirstNumber, EntryField::first)},
        PairCase{"first empty, second not a number", ""sv, "abc"sv,
                 failure(AlertReason::noFirstNumber, EntryField::first)},
        PairCase{"first not a number, second empty", "abc"sv, ""sv,
                 failure(AlertReason::noSecondNumber, EntryField::second)},
        PairCase{"first 3, second empty", "3"sv, ""sv,
                 failure(AlertReason::noSecondNumber, EntryField::second)},
        PairCase{"first spaces only", "  "sv, "5"sv,
                 failure(AlertReason::notNumeric, EntryField::first)},
        PairCase{"first letters", "x"sv, "5"sv,
                 failure(AlertReason::notNumeric, EntryField::first)},
        PairCase{"both letters", "x"sv, "y"sv, failure(AlertReason::notNumeric, EntryField::first)},
        PairCase{"second letters", "5"sv, "x"sv,
                 failure(AlertReason::notNumeric, EntryField::second)},
        PairCase{"second spaces only", "5"sv, "\t "sv,
                 failure(AlertReason::notNumeric, EntryField::second)},
        PairCase{"conversion before zero", "0"sv, "x"sv,
                 failure(AlertReason::notNumeric, EntryField::second)},
        PairCase{"both zero", "0"sv, "0"sv, failure(AlertReason::notPositive, EntryField::first)},
        PairCase{"first zero", "0"sv, "7"sv, failure(AlertReason::notPositive, EntryField::first)},
        PairCase{"second zero", "7"sv, "0"sv,
                 failure(AlertReason::notPositive, EntryField::second)},
        PairCase{"second minus zero", "7"sv, "-0"sv,
                 failure(AlertReason::notPositive, EntryField::second)},
        PairCase{"same number", "5"sv, "5"sv,
                 failure(AlertReason::sameNumberTwice, EntryField::none)},
        PairCase{"same number with plus and spaces", " 5"sv, "+5"sv,
                 failure(AlertReason::sameNumberTwice, EntryField::none)},
        PairCase{"ascending pair", "1"sv, "10"sv, NumberPair{1, 10}},
        PairCase{"descending pair kept as entered", "10"sv, "1"sv, NumberPair{10, 1}},
        PairCase{"trimmed pair", "\u00A024 "sv, "\t28"sv, NumberPair{24, 28}},
        PairCase{"highest number", "18446744073709551557"sv, "18446744073709551615"sv,
                 NumberPair{18446744073709551557ULL, 18446744073709551615ULL}}));

TEST(OrderRangeTest, PutsTheSmallerNumberFirst) {
    // The parentheses around PrimeRange are needed: the preprocessor would take the comma inside
    // the braces as a separator of macro arguments.
    EXPECT_EQ(orderRange({10, 1}), (PrimeRange{1, 10}));
    EXPECT_EQ(orderRange({1, 10}), (PrimeRange{1, 10}));
    // These two differ by 58 but round to the same double, so they would look equal if compared in
    // floating point.
    EXPECT_EQ(orderRange({18446744073709551615ULL, 18446744073709551557ULL}),
              (PrimeRange{18446744073709551557ULL, 18446744073709551615ULL}));
}

} // namespace
} // namespace quorvex
