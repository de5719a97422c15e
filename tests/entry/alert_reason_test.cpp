/*
 * Pins the title and message that alertText returns for a reason and a value, character for
 * character. One parameterized test runs through a table of reasons, including codes that have no
 * texts of their own, and a second test varies the value to see whether it reaches the message.
 * The texts are compared whole, so a change of wording must be made in the table as well.
 */
#include "entry/alert_reason.hpp"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

struct CatalogueCase {
    AlertReason reason;
    // Passed to alertText in each row; it is 0 where the expected message shows no number of the
    // caller's.
    Number value;
    const char* title;
    const char* message;
};

class AlertCatalogueTest : public testing::TestWithParam<CatalogueCase> {};

TEST_P(AlertCatalogueTest, GivesTheExactTitleAndMessage) {
    const CatalogueCase& entry = GetParam();
    const AlertText text = alertText(entry.reason, entry.value);
    // EXPECT_EQ compares two char pointers by address, so both checks rely on the AlertText
    // members being string types that compare by content.
    EXPECT_EQ(text.title, entry.title);
    EXPECT_EQ(text.message, entry.message);
}

constexpr const char* kUnknownTitle = "Unknown error";
constexpr const char* kUnknownMessage = "An unknown error occurred. Please try again.";

// In the overLimit row only the first number comes from the value; the device limit is fixed text.
// The last row passes 7 with code 255, so a fallback that let the value into its text would fail.
INSTANTIATE_TEST_SUITE_P(
    EveryReason, AlertCatalogueTest,
    testing::Values(
        CatalogueCase{AlertReason::noFirstNumber, 0, "Please enter your first number",
                      "Then try again"},
        CatalogueCase{AlertReason::noSecondNumber, 0, "Please enter your second number",
                      "Then try again"},
        CatalogueCase{AlertReason::noNumber, 0, "Please enter your number", "Then try again"},
        CatalogueCase{AlertReason::notNumeric, 0, "Please enter numbers only",
                      "No decimals (such as 0.3)\n\nNo negatives (such as -2)\n\nHighest number "
                      "allowed: 18446744073709551615"},
        CatalogueCase{AlertReason::overLimit, 18446744073709551557ULL,
                      "Please enter a lower number",
                      "There are no primes above 18446744073709551557 which are lower than "
                      "18446744073709551615 (your device's limit)"},
        CatalogueCase{AlertReason::notPositive, 0, "Please enter a positive number",
                      "Please enter a number higher than 0"},
        CatalogueCase{AlertReason::noPreviousPrime, 0, "Please enter 2 or higher",
                      "Since 1 is the first prime, there is no \"previous\" prime for it."},
        CatalogueCase{AlertReason::sameNumberTwice, 0, "Same number entered twice",
                      "Please enter two different numbers. To check if a single number is prime, "
                      "use Check"},
        CatalogueCase{AlertReason::unknownError, 0, kUnknownTitle, kUnknownMessage},
        CatalogueCase{AlertReason::emailFailed, 0, "Email Not Sent",
                      "Your device could not send e-mail. Please check e-mail configuration and "
                      "try again."},
        CatalogueCase{AlertReason::tooManyPrimes, 2623557157654233ULL,
                      "Please enter a smaller range",
                      "There are about 2623557157654233 primes in this range, too many to list on "
                      "this device"},
        // Codes without an entry of their own fall back to the unknownError texts.
        CatalogueCase{static_cast<AlertReason>(8), 0, kUnknownTitle, kUnknownMessage},
        CatalogueCase{static_cast<AlertReason>(12), 0, kUnknownTitle, kUnknownMessage},
        CatalogueCase{static_cast<AlertReason>(255), 7, kUnknownTitle, kUnknownMessage}));

TEST(AlertCatalogueValueTest, OnlyOverLimitAndTooManyPrimesReadTheValue) {
    // Comparing the results for 5 and 0 shows that the value has no effect, without spelling out
    // the text again.
    EXPECT_EQ(alertText(AlertReason::notNumeric, 5), alertText(AlertReason::notNumeric, 0));
    EXPECT_EQ(alertText(AlertReason::noNumber, 5), alertText(AlertReason::noNumber, 0));
    // The table's overLimit row alone could not tell an inserted value from a constant, so a
    // second value is tried here. It equals the limit, and the sentence then names the same number
    // twice.
    EXPECT_EQ(alertText(AlertReason::overLimit, 18446744073709551615ULL).message,
              "There are no primes above 18446744073709551615 which are lower than "
              "18446744073709551615 (your device's limit)");
    // A count of 0 is written like any other number, with no special wording.
    EXPECT_EQ(alertText(AlertReason::tooManyPrimes, 0).message,
              "There are about 0 primes in this range, too many to list on this device");
}

} // namespace
} // namespace quorvex
