/*
 * Drives the factorize screen from a typed entry to its alert or its result, then the result
 * screen by itself. The entries of a table go through enter(), and what follows is compared either
 * with an alert or with the factors, label, rows and shared sentence of the case. Other tests hold
 * the serial queue to look at the screen between the tap and the result, so holdSerialWork() has
 * to come before the entry and releaseSerialWork() before the wait. The last fixture presents the
 * result screen directly, with its inputs set by hand before it loads.
 */
#include "look/app_settings.hpp"
#include "screen_fixture.hpp"
#include "screens/input/factorize_view_controller.hpp"
#include "screens/results/factorize_results_view_controller.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace quorvex::testing {
namespace {

const std::string kAddressTail = "\n\n" + std::string(kStorePageAddress);

// The base template supplies the harness, the screen and its field; this class adds the scene to
// push and the type of result to wait for.
class FactorizeScreenTest : public SingleEntryScreenTest<FactorizeViewController> {
protected:
    void SetUp() override { push("FactorizeViewController"); }

    std::shared_ptr<FactorizeResultsViewController> waitForFactors() {
        return waitForResult<FactorizeResultsViewController>();
    }
};

// What one entry ends in: an alert, or the result screen with its inputs, its label (styled
// blocks for a prime, the plain summary otherwise), its rows and its share sentence.
struct FactorizeCase {
    // The table fills these fields by position, so inserting or reordering one changes the meaning
    // of the cases below.
    std::string entry;
    std::string alertTitle; // empty: a result is expected
    std::string alertMessage;
    // The fields from here on are read when alertTitle is empty; alert cases leave them at their
    // defaults.
    Number number = 0;
    std::vector<Number> factors{};

    void PrintTo(const FactorizeCase& entry, std::ostream* out) {
        *out << "\"" << entry.entry << "\"";
    }
    std::string label{};
    std::vector<std::string> rows{};
    std::string sentence{};
};

// The line breaks are part of the comparison: the styled label is compared as plain text, blank
// lines included, and its styling is not.
std::string primeLabel(const std::string& number) {
    return "\n\nValue:\n" + number + "\n\n\nPrime:\nYes\n";
}

// Starts from one 2 and appends count - 1 more, so twos(3) gives "2, 2, 2". A count of 0 would
// still give "2".
std::string twos(int count) {
    std::string list = "2";
    for (int index = 1; index < count; ++index) {
        list += ", 2";
    }
    return list;
}

// Rows and Count group equal factors, while the sentence repeats them: 12 has the rows 2² and 3
// and a Count of 2, yet "has 3 factors". The number 1 is treated as prime, with itself as its one
// factor. At the upper end, 18446744073709551615 (2^64 - 1) is still factorized, and one more gets
// the same alert as letters do. "-0" is read as zero, not as bad input. The case of 2^63 gives the
// longest list, 63 twos, and a two-digit exponent.
const std::vector<FactorizeCase> kFactorizeCases{
    {"", "Please enter your number", "Then try again"},
    {"0", "Please enter a positive number", "Please enter a number higher than 0"},
    {"-0", "Please enter a positive number", "Please enter a number higher than 0"},
    {"12a", "Please enter numbers only", kNotNumericMessage},
    {"18446744073709551616", "Please enter numbers only", kNotNumericMessage},
    {"12",
     "",
     "",
     12,
     {2, 2, 3},
     "Value: 12\nCount: 2",
     {"1. 2²", "2. 3"},
     "The number 12 has 3 factors\nThey are: 2, 2, 3"},
    {"8",
     "",
     "",
     8,
     {2, 2, 2},
     "Value: 8\nCount: 1",
     {"1. 2³"},
     "The number 8 has 3 factors\nThey are: 2, 2, 2"},
    {"7", "", "", 7, {7}, primeLabel("7"), {}, "The number 7 is prime"},
    {"1", "", "", 1, {1}, primeLabel("1"), {}, "The number 1 is prime"},
    {"2", "", "", 2, {2}, primeLabel("2"), {}, "The number 2 is prime"},
    {"9223372036854775808",
     "",
     "",
     9223372036854775808ULL,
     std::vector<Number>(63, 2),
     "Value: 9223372036854775808\nCount: 1",
     {"1. 2⁶³"},
     "The number 9223372036854775808 has 63 factors\nThey are: " + twos(63)},
    {"18446744073709551615",
     "",
     "",
     18446744073709551615ULL,
     {3, 5, 17, 257, 641, 65537, 6700417},
     "Value: 18446744073709551615\nCount: 7",
     {"1. 3", "2. 5", "3. 17", "4. 257", "5. 641", "6. 65537", "7. 6700417"},
     "The number 18446744073709551615 has 7 factors\nThey are: 3, 5, 17, 257, 641, 65537, "
     "6700417"},
    {"18446744073709551557",
     "",
     "",
     18446744073709551557ULL,
     {18446744073709551557ULL},
     primeLabel("18446744073709551557"),
     {},
     "The number 18446744073709551557 is prime"},
};

class FactorizeEntryTest : public FactorizeScreenTest,
                           public ::testing::WithParamInterface<FactorizeCase> {};

TEST_P(FactorizeEntryTest, EndsInOneAlertOrTheFactors) {
    const FactorizeCase& expected = GetParam();
    enter(expected.entry);
    // An alert case ends here, as there is no result screen to wait for.
    if (!expected.alertTitle.empty()) {
        expectEntryAlert(expected.entry, expected.alertTitle, expected.alertMessage);
        return;
    }
    const auto result = waitForFactors();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->number, expected.number);
    EXPECT_EQ(result->sourceRaw, expected.factors);
    // Primes are the cases without rows, so a composite case must list its rows or it would be
    // checked as a prime.
    const bool prime = expected.rows.empty();
    EXPECT_EQ(result->viewDidLoadThinksItsPrime, prime);
    const auto label = result->resultLabel.lock();
    EXPECT_EQ(label->hasAttributedText(), prime);
    // The conditional evaluates one side, so the styled text is dereferenced just for a prime,
    // where the line above expects it to exist.
    EXPECT_EQ(prime ? label->attributedText()->string() : label->text(), expected.label);
    const auto table = result->resultsTableView.lock();
    EXPECT_EQ(table->isHidden(), prime);
    EXPECT_EQ(result->jumpToTopButton.lock()->isHidden(), prime);
    EXPECT_EQ(result->jumpToBottomButton.lock()->isHidden(), prime);
    if (!prime) {
        EXPECT_EQ(visibleRows(*table), expected.rows);
    }
    EXPECT_TRUE(result->myToolbar.lock()->isTransparent());

    ASSERT_TRUE(harness.tap(*result->shareButtonItem.lock()));
    const auto sheet = harness.topmostAs<UIActivityViewController>();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->activityItems().size(), 1U);
    EXPECT_EQ(sheet->sharedText(), expected.sentence + kAddressTail);
    EXPECT_EQ(sheet->suggestedFileName(),
              "quorvex-factors-" + std::to_string(expected.number) + ".txt");
    EXPECT_EQ(sheet->popoverPresentationController()->barButtonItem(),
              result->shareButtonItem.lock());
    // The share sheet is still up at this point; the entry screen beneath must have left its busy
    // state all the same.
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(isIdle());
}

INSTANTIATE_TEST_SUITE_P(Entries, FactorizeEntryTest, ::testing::ValuesIn(kFactorizeCases));

TEST_F(FactorizeScreenTest, ChecksTheEntryInsideTheTap) {
    EXPECT_EQ(screen->navigationItem()->title(), "Factorize");
    EXPECT_EQ(screen->myThemeColor, UIColor::systemBlueColor());
    // Held before the tap, so the queued work cannot run before it is inspected.
    harness.holdSerialWork();
    enter("12");
    // The work is queued before the main loop turns once.
    const auto held = harness.heldSerialWork();
    ASSERT_EQ(held.size(), 1U);
    EXPECT_EQ(held[0].label, "download");
    EXPECT_EQ(held[0].qos, DispatchQoS::userInitiated);
    // The busy state is checked after the main loop has run, whereas the work was already queued
    // inside the tap.
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(isBusy());
    harness.releaseSerialWork();
    ASSERT_TRUE(waitForFactors());
    // The list was handed over, not kept.
    EXPECT_TRUE(screen->arrayOfInts.empty());
}

TEST_F(FactorizeScreenTest, ReturnKeyActsAsTheButtonAndDoneGivesTheKeyboardBack) {
    ASSERT_TRUE(harness.typeText(*field, "12"));
    EXPECT_TRUE(field->returnKeyPressed());
    const auto result = waitForFactors();
    ASSERT_TRUE(result);
    closeResult(result);
    EXPECT_TRUE(keyboardIsUp());
    EXPECT_EQ(field->text(), "12");
}

TEST_F(FactorizeScreenTest, CopyPutsTheRowsFactorWithItsExponentOnThePasteboard) {
    enter("12");
    const auto result = waitForFactors();
    ASSERT_TRUE(result);
    const auto table = result->resultsTableView.lock();
    ASSERT_TRUE(harness.longPressRow(*table, 0));
    ASSERT_TRUE(harness.chooseMenuItem("Copy"));
    // Row 0 reads "1. 2²" on screen; the copy drops the row number and keeps the exponent. The
    // next row holds a factor that occurs once, so its label is a bare 3.
    EXPECT_EQ(harness.pasteboardString(), "2²");
    const auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(1, 0));
    EXPECT_EQ(cell->accessibilityLabel(), "3");
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleNone);
    EXPECT_EQ(cell->reuseIdentifier(), "FactorCell");
}

TEST_F(FactorizeScreenTest, JumpsScrollToTheLastRowAtTopAndTheFirstAtBottom) {
    enter("18446744073709551615");
    const auto result = waitForFactors();
    ASSERT_TRUE(result);
    const auto table = result->resultsTableView.lock();
    // Seven rows with room for three make the jumps visible. The last row, index 6, is asked for
    // at the top, but nothing follows it to fill the table, so rows 5 to 7 are shown.
    table->setVisibleRowCapacity(3);
    ASSERT_TRUE(harness.tap(*result->jumpToBottomButton.lock()));
    EXPECT_EQ(table->scrollRequests().back(),
              (UITableView::ScrollRequest{{0, 6}, UITableViewScrollPositionTop, true}));
    EXPECT_EQ(visibleRows(*table), (std::vector<std::string>{"5. 641", "6. 65537", "7. 6700417"}));
    ASSERT_TRUE(harness.tap(*result->jumpToTopButton.lock()));
    EXPECT_EQ(table->scrollRequests().back(),
              (UITableView::ScrollRequest{{0, 0}, UITableViewScrollPositionBottom, true}));
    EXPECT_EQ(visibleRows(*table), (std::vector<std::string>{"1. 3", "2. 5", "3. 17"}));
    // Two jumps were made, and the total is two flashes.
    EXPECT_EQ(harness.services().viewEffects->flashCount(*table), 2U);
}

TEST_F(FactorizeScreenTest, LeavingWhileTheWorkIsHeldShowsNothingAndEndsIdle) {
    harness.holdSerialWork();
    enter("12");
    leaveWhileTheWorkIsHeld();
}

TEST_F(FactorizeScreenTest, TheListIsEmptiedWhenTheScreenIsAboutToAppear) {
    // Filled by hand to stand for a list left over from earlier work.
    screen->arrayOfInts = {2, 3};
    screen->viewWillAppear(false);
    EXPECT_TRUE(screen->arrayOfInts.empty());
}

class FactorizeResultsTest : public PresentedResultTest<FactorizeResultsViewController> {
protected:
    void SetUp() override { instantiateResult("FactorizeResultsViewController"); }
};

TEST_F(FactorizeResultsTest, StartsEmptyWithItsTablesAndColour) {
    // One expression covers all four, so it fails as soon as one of them starts out set.
    EXPECT_FALSE(result->number || result->sourceRaw || result->sourceNoDupes ||
                 result->viewDidLoadThinksItsPrime);
    EXPECT_EQ(result->factorCell, "FactorCell");
    EXPECT_EQ(result->superDict.size(), 10U);
    // Superscripts are looked up by digit as text, which is how an exponent of 63 can be shown as
    // ⁶³.
    EXPECT_EQ(result->superDict.at("7"), "⁷");
    EXPECT_EQ(result->myThemeColor, UIColor::systemBlueColor());
}

TEST_F(FactorizeResultsTest, WithoutANumberTheAlertShowsAtOnceOverATransparentToolbar) {
    // The factors are given but the number is not; that alone must lead to the alert and to a
    // table without rows.
    result->sourceRaw = std::vector<Number>{2, 2, 3};
    host->presentViewControllerAnimatedCompletion(result, true, nullptr);
    // Presented within the load, not on a later turn of the main queue.
    const auto alert =
        std::dynamic_pointer_cast<UIAlertController>(result->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Unknown error");
    EXPECT_TRUE(result->myToolbar.lock()->isTransparent());
    EXPECT_EQ(result->resultsTableView.lock()->numberOfRowsInSection(0), 0);

    ASSERT_TRUE(harness.settle());
    ASSERT_TRUE(harness.chooseAlertAction("OK"));
    ASSERT_TRUE(harness.settle());
    // The first alert has been closed by now, so the one found after this tap comes from sharing.
    ASSERT_TRUE(harness.tap(*result->shareButtonItem.lock()));
    ASSERT_TRUE(harness.settle());
    ASSERT_TRUE(harness.presentedAlert());
    EXPECT_EQ(harness.presentedAlert()->title(), "Unknown error");
}

} // namespace
} // namespace quorvex::testing
