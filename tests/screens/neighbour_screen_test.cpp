/*
 * Checks the Next and Previous screens with one shared test, from the typed number to the prime
 * found, its label, its shared text and the return to the entry. The table names the screen for
 * each case, and that name picks the controller to push as well as the wording expected. Two
 * smaller fixtures then use the Next side alone, for leaving while the work is held and for a
 * result screen opened without all its inputs.
 */
#include "look/app_settings.hpp"
#include "screen_fixture.hpp"
#include "screens/input/neighbour_view_controllers.hpp"
#include "screens/results/neighbour_results_view_controller.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace quorvex::testing {
namespace {

const std::string kAddressTail = "\n\n" + std::string(kStorePageAddress);

// One entry on the Next or the Previous screen and what it ends in: an alert, or the result
// screen with the prime found.
struct NeighbourCase {
    // Also the screen's title and, with "ViewController" added, the name that SetUp pushes, so the
    // spelling matters.
    std::string screen; // "Next" or "Previous"
    std::string entry;
    std::string alertTitle; // empty: a result is expected
    std::string alertMessage;
    // This and the prime stay 0 in an alert case, which returns before reading them.
    Number number = 0;
    Number prime = 0;
};

// GoogleTest finds this function through the type's namespace and uses it to describe a failed
// case, for example as Next "13".
void PrintTo(const NeighbourCase& entry, std::ostream* out) {
    *out << entry.screen << " \"" << entry.entry << "\"";
}

// On the Previous screen this pair answers 0 as well as 1, where the Next screen uses the
// "positive number" pair for 0.
const std::string kNoPreviousTitle = "Please enter 2 or higher";
const std::string kNoPreviousMessage =
    "Since 1 is the first prime, there is no \"previous\" prime for it.";
const std::string kNotPositiveTitle = "Please enter a positive number";
const std::string kNotPositiveMessage = "Please enter a number higher than 0";

// Repeats the given number in the message, so the case can be built from the same digits as its
// entry.
std::string overLimitMessage(const std::string& number) {
    return "There are no primes above " + number +
           " which are lower than 18446744073709551615 (your device's limit)";
}

// The answer is strictly above or below the entry: 13 gives 17 although 13 is prime, and 3 gives
// 2. Since 1 counts as a prime, 2 still has a previous one. At the top, 18446744073709551556 finds
// the prime right after it, while that prime itself has none above it in range and gets an alert.
const std::vector<NeighbourCase> kNeighbourCases{
    {"Next", "", "Please enter your number", "Then try again"},
    {"Next", "0", kNotPositiveTitle, kNotPositiveMessage},
    {"Next", "-0", kNotPositiveTitle, kNotPositiveMessage},
    {"Next", "x", "Please enter numbers only", kNotNumericMessage},
    {"Next", "1", "", "", 1, 2},
    {"Next", "13", "", "", 13, 17},
    {"Next", "18446744073709551556", "", "", 18446744073709551556ULL, 18446744073709551557ULL},
    {"Next", "18446744073709551557", "Please enter a lower number",
     overLimitMessage("18446744073709551557")},
    {"Next", "18446744073709551615", "Please enter a lower number",
     overLimitMessage("18446744073709551615")},
    {"Previous", "", "Please enter your number", "Then try again"},
    {"Previous", "0", kNoPreviousTitle, kNoPreviousMessage},
    {"Previous", "-0", kNoPreviousTitle, kNoPreviousMessage},
    {"Previous", "1", kNoPreviousTitle, kNoPreviousMessage},
    {"Previous", "2", "", "", 2, 1},
    {"Previous", "3", "", "", 3, 2},
    {"Previous", "100", "", "", 100, 97},
    {"Previous", "18446744073709551615", "", "", 18446744073709551615ULL, 18446744073709551557ULL},
};

// Built on the base controller type, so one fixture can hold either screen.
class NeighbourEntryTest : public SingleEntryScreenTest<SingleEntryViewController>,
                           public ::testing::WithParamInterface<NeighbourCase> {
protected:
    // The parameter is already set when SetUp runs, so it can decide which controller to push.
    void SetUp() override { push(GetParam().screen + "ViewController"); }
};

TEST_P(NeighbourEntryTest, EndsInOneAlertOrTheNeighbouringPrime) {
    const NeighbourCase& expected = GetParam();
    EXPECT_EQ(screen->navigationItem()->title(), expected.screen);
    EXPECT_EQ(screen->myThemeColor, UIColor::systemTealColor());
    enter(expected.entry);
    if (!expected.alertTitle.empty()) {
        expectEntryAlert(expected.entry, expected.alertTitle, expected.alertMessage);
        return;
    }
    const auto result = waitForResult<NeighbourResultsViewController>();
    ASSERT_TRUE(result);
    // The two result types keep their answer in different members, and this flag also selects the
    // label, sentence and file name.
    const bool next = expected.screen == "Next";
    if (next) {
        EXPECT_EQ(std::dynamic_pointer_cast<NextResultsViewController>(result)->nextPrime,
                  expected.prime);
    } else {
        EXPECT_EQ(std::dynamic_pointer_cast<PreviousResultsViewController>(result)->previousPrime,
                  expected.prime);
    }
    EXPECT_EQ(result->originalNumber, expected.number);
    const std::string number = std::to_string(expected.number);
    const std::string prime = std::to_string(expected.prime);
    const auto text = result->resultLabel.lock()->attributedText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "\n\nValue:\n" + number + "\n\n\n" +
                                  (next ? "Next prime:" : "Previous prime:") + "\n" + prime + "\n");
    EXPECT_EQ(text->runs()[3].attributes.foregroundColor, UIColor::systemTealColor());

    ASSERT_TRUE(harness.tap(*result->shareBarButtonItem.lock()));
    const auto sheet = harness.topmostAs<UIActivityViewController>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->sharedText(), (next ? "The next prime above " : "The previous prime below ") +
                                       number + " is " + prime + kAddressTail);
    EXPECT_EQ(sheet->suggestedFileName(),
              (next ? "quorvex-next-prime-" : "quorvex-previous-prime-") + number + ".txt");
    // The sheet lies over the result screen, so it is dismissed and settled before the result can
    // be closed.
    ASSERT_TRUE(harness.cancelShareSheet());
    ASSERT_TRUE(harness.settle());
    closeResult(result);
    // Back on the input screen, the keyboard is up, the entry is unchanged and no work is left.
    EXPECT_TRUE(keyboardIsUp());
    EXPECT_EQ(field->text(), expected.entry);
    EXPECT_TRUE(isIdle());
}

INSTANTIATE_TEST_SUITE_P(Entries, NeighbourEntryTest, ::testing::ValuesIn(kNeighbourCases));

class NextScreenTest : public SingleEntryScreenTest<NextViewController> {
protected:
    void SetUp() override { push("NextViewController"); }
};

TEST_F(NextScreenTest, LeavingWhileTheWorkIsHeldShowsNothingAndEndsIdle) {
    // Held before the entry, so the answer cannot arrive before the screen is left.
    harness.holdSerialWork();
    enter("13");
    leaveWhileTheWorkIsHeld();
}

// Which of the two inputs a Next result screen is opened with.
class NeighbourMissingInputTest : public PresentedResultTest<NextResultsViewController>,
                                  public ::testing::WithParamInterface<std::pair<bool, bool>> {
protected:
    void SetUp() override { instantiateResult("NextResultsViewController"); }
};

TEST_P(NeighbourMissingInputTest, ShowsUnknownErrorInsteadOfTheAnswer) {
    // Sets only the inputs the case asks for. The values 1 and 2 are a correct pair, so the error
    // can come only from one being absent, not from a bad value.
    if (GetParam().first) {
        result->originalNumber = 1;
    }
    if (GetParam().second) {
        result->nextPrime = 2;
    }
    present();
    ASSERT_TRUE(harness.presentedAlert());
    EXPECT_EQ(harness.presentedAlert()->title(), "Unknown error");
    // The label must not show a partial answer behind the alert.
    EXPECT_FALSE(result->resultLabel.lock()->hasAttributedText());
}

// Neither input, the number alone, and the prime alone. Both together are left out because they
// make an ordinary answer.
INSTANTIATE_TEST_SUITE_P(Inputs, NeighbourMissingInputTest,
                         ::testing::Values(std::pair{false, false}, std::pair{true, false},
                                           std::pair{false, true}));

} // namespace
} // namespace quorvex::testing
