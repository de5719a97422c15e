/*
 * Types two numbers into the list screen and checks where they lead: an alert with the cursor in
 * the expected field, or a result screen with the range in ascending order and its primes. Other
 * tests follow the cursor between the fields and stop the work, both while it is held in the queue
 * and while it is running. The result screen is then tested alone: presentList() sets its inputs
 * before presenting it, since it reads them on load, and sharedText() reads back what it would
 * share.
 */
#include "engine/prime_range.hpp"
#include "entry/share_texts.hpp"
#include "look/app_settings.hpp"
#include "screen_fixture.hpp"
#include "screens/input/list_view_controller.hpp"
#include "screens/results/list_results_view_controller.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace quorvex::testing {
namespace {

const std::string kAddressTail = "\n\n" + std::string(kStorePageAddress);

class ListScreenTest : public InputScreenTest<ListViewController> {
protected:
    void SetUp() override {
        push("ListViewController");
        // The screen's outlets are weak. Locking them here keeps both fields alive, so
        // fieldsEnabled() can still be asked after the screen has been left.
        first = screen->firstTextField.lock();
        second = screen->secondTextField.lock();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // both fields without a null check.
        ASSERT_TRUE(first && second);
    }

    // Types both entries, the first then the second, and taps the button.
    void enter(const std::string& firstText, const std::string& secondText) {
        // The second field is typed last and therefore has the cursor when the button is tapped,
        // which the expected cursor positions rely on. A failed assertion here ends this helper,
        // not the test that called it.
        ASSERT_TRUE(harness.typeText(*first, firstText));
        ASSERT_TRUE(harness.typeText(*second, secondText));
        ASSERT_TRUE(harness.tap(*button));
    }
    std::shared_ptr<ListResultsViewController> waitForList() {
        return waitForResult<ListResultsViewController>();
    }
    bool fieldsEnabled() const { return first->isEnabled() && second->isEnabled(); }

    std::shared_ptr<UITextField> first;
    std::shared_ptr<UITextField> second;
};

// Two entries and what they end in: an alert with the field that has the cursor once it
// closes, or the result screen with the ordered range and its primes.
struct ListCase {
    std::string first;
    std::string second;
    std::string alertTitle; // empty: a result is expected
    // Holds "first" or "second"; the test takes anything other than "first" as the second field.
    std::string cursorAfterAlert = "";
    // From here on the fields matter for results alone, and alert cases leave them out.
    Number from = 0;
    Number to = 0;
    std::vector<Number> primes{};

    void PrintTo(const ListCase& entry, std::ostream* out) {
        *out << "\"" << entry.first << "\" and \"" << entry.second << "\"";
    }
};

// The alert cases fix the order of the checks. With "" and "abc" the missing first number is
// reported, not the letters in the second. With "0" and "0" the complaint is about zero, not about
// a repeated number. Equality goes by value, so "5" and "+5" are the same. Blanks around a number
// are accepted, but an entry of blanks alone counts as not numeric instead of missing. Among the
// results, 24 to 28 is a valid range with an empty list, and the widest numbers reach 2^64 - 1.
const std::vector<ListCase> kListCases{
    {"10", "1", "", "", 1, 10, {1, 2, 3, 5, 7}},
    {"1", "10", "", "", 1, 10, {1, 2, 3, 5, 7}},
    {"24", "28", "", "", 24, 28, {}},
    {" 100\t", "+90", "", "", 90, 100, {97}},
    {"18446744073709551615",
     "18446744073709551515",
     "",
     "",
     18446744073709551515ULL,
     18446744073709551615ULL,
     {18446744073709551521ULL, 18446744073709551533ULL, 18446744073709551557ULL}},
    // The cursor was in the second field when the button was tapped.
    {"5", "5", "Same number entered twice", "second"},
    {"5", "+5", "Same number entered twice", "second"},
    {"0", "7", "Please enter a positive number", "first"},
    {"7", "0", "Please enter a positive number", "second"},
    {"0", "0", "Please enter a positive number", "first"},
    {"", "abc", "Please enter your first number", "first"},
    {"3", "", "Please enter your second number", "second"},
    {"x", "5", "Please enter numbers only", "first"},
    {"5", "x", "Please enter numbers only", "second"},
    {"   ", "5", "Please enter numbers only", "first"},
    {"5", "18446744073709551616", "Please enter numbers only", "second"},
};

class ListEntryTest : public ListScreenTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListEntryTest, EndsInOneAlertWithTheCursorInTheFieldAtFaultOrTheList) {
    const ListCase& expected = GetParam();
    enter(expected.first, expected.second);
    if (!expected.alertTitle.empty()) {
        const auto alert = waitForAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), expected.alertTitle);
        // The alert may be up before the screen has finished returning to idle, so the main loop
        // is run first.
        ASSERT_TRUE(harness.settle());
        EXPECT_TRUE(isIdle() && fieldsEnabled());
        ASSERT_TRUE(harness.chooseAlertAction("OK"));
        const auto cursor = expected.cursorAfterAlert == "first" ? first : second;
        // Waiting for the cursor alone could pass too early. The queue must be empty too, so that
        // no block still waiting can move the cursor afterwards.
        EXPECT_TRUE(harness.runUntil([&] {
            return harness.firstResponder() == cursor && !RunLoop::main().hasPendingBlocks();
        }));
        // The fields keep the text as typed, "+5" or three blanks included, so the user can
        // correct it.
        EXPECT_EQ(first->text(), expected.first);
        EXPECT_EQ(second->text(), expected.second);
        return;
    }
    const auto result = waitForList();
    ASSERT_TRUE(result);
    // The entries may come in either order: "10" and "1" give a range from 1 to 10.
    EXPECT_EQ(result->rangeFrom, expected.from);
    EXPECT_EQ(result->rangeTo, expected.to);
    EXPECT_EQ(result->source, expected.primes);
    EXPECT_EQ(result->myThemeColor, UIColor::systemPurpleColor());
    // The primes have been handed to the result, and the entry screen keeps none of them.
    EXPECT_TRUE(screen->arrayOfInts.empty());
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(isIdle() && fieldsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Entries, ListEntryTest, ::testing::ValuesIn(kListCases));

TEST_F(ListScreenTest, ValuesAndTheKeyboardInTheFirstFieldOnAppearing) {
    EXPECT_EQ(screen->navigationItem()->title(), "List");
    EXPECT_EQ(screen->myThemeColor, UIColor::systemPurpleColor());
    EXPECT_EQ(harness.firstResponder(), first);
    // The screen itself is the delegate of both fields, through which it hears of the return key.
    EXPECT_EQ(first->delegate().get(), static_cast<UITextFieldDelegate*>(screen.get()));
    EXPECT_EQ(second->delegate().get(), static_cast<UITextFieldDelegate*>(screen.get()));
}

TEST_F(ListScreenTest, TheReturnKeyMovesToTheSecondFieldThenStartsTheAction) {
    // With the queue held, the number of waiting blocks tells whether a key press started the
    // work.
    harness.holdSerialWork();
    ASSERT_TRUE(harness.typeText(*first, "10"));
    EXPECT_TRUE(first->returnKeyPressed());
    EXPECT_EQ(harness.firstResponder(), second);
    ASSERT_TRUE(harness.settle());
    // Still empty after the main loop has run: return in the first field moves the cursor and
    // starts nothing.
    EXPECT_TRUE(harness.heldSerialWork().empty());

    ASSERT_TRUE(harness.typeText(*second, "1"));
    EXPECT_TRUE(second->returnKeyPressed());
    // The keyboard goes down, and the entry is checked inside the key press.
    EXPECT_FALSE(harness.firstResponder());
    EXPECT_EQ(harness.heldSerialWork().size(), 1U);
    harness.releaseSerialWork();
    const auto result = waitForList();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->source, (std::vector<Number>{1, 2, 3, 5, 7}));
}

TEST_F(ListScreenTest, TheKeyboardRuleLeavesTheCursorInTheSecondField) {
    ASSERT_TRUE(second->becomeFirstResponder());
    // Asks for the keyboard while the second field already has it. The cursor must stay there; the
    // first field gets it back just when previousTextField() is called.
    NSNotificationCenter::defaultCenter().postNotificationNameObject("tryShowingKeyboard", nullptr);
    harness.window()->layoutIfNeeded();
    EXPECT_EQ(harness.firstResponder(), second);
    screen->previousTextField();
    EXPECT_EQ(harness.firstResponder(), first);
    screen->nextTextField();
    EXPECT_EQ(harness.firstResponder(), second);
}

TEST_F(ListScreenTest, DoneGivesTheKeyboardBackToTheFirstField) {
    enter("1", "10");
    const auto result = waitForList();
    ASSERT_TRUE(result);
    closeResult(result);
    // The second field had the cursor when the button was tapped, but closing the result puts it
    // in the first.
    EXPECT_EQ(harness.firstResponder(), first);
    EXPECT_EQ(second->text(), "10");
}

TEST_F(ListScreenTest, ARangeThatCannotFitIsRefusedAndTheScreenStaysUsable) {
    enter("1", "18446744073709551615");
    const auto alert = waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Please enter a smaller range");
    // Looks for a part of the message, leaving the rest of its wording open.
    EXPECT_NE(alert->message().value_or("").find("primes in this range"), std::string::npos);
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(isIdle() && fieldsEnabled());

    ASSERT_TRUE(harness.chooseAlertAction("OK"));
    ASSERT_TRUE(harness.settle());
    // The first field still holds "1", so replacing the second entry makes the range 1 to 10, with
    // the five numbers 1, 2, 3, 5 and 7.
    ASSERT_TRUE(harness.clearText(*second));
    ASSERT_TRUE(harness.typeText(*second, "10"));
    ASSERT_TRUE(harness.tap(*button));
    const auto result = waitForList();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->source->size(), 5U);
}

TEST_F(ListScreenTest, LeavingDuringALongListShowsNothingAndEndsIdle) {
    // Held first, so the screen is gone before the search gets to run.
    harness.holdSerialWork();
    // Long enough to notice if the work did not stop once the screen has gone.
    enter("1", "3000000000");
    leaveWhileTheWorkIsHeld();
    EXPECT_TRUE(fieldsEnabled());
}

// The screen goes, or the whole application does.
struct StopWay {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything. The result
    // tells whether the stop could be carried out.
    bool (*stop)(ToolkitHarness& harness);
};

// A free function in the namespace of StopWay, where gtest finds it by argument-dependent lookup.
void PrintTo(const StopWay& way, std::ostream* out) {
    *out << way.name;
}

class ListStopTest : public ListScreenTest, public ::testing::WithParamInterface<StopWay> {};

TEST_P(ListStopTest, StopsASearchAlreadyRunningAndShowsNothing) {
    // Ten billion numbers at the top take many seconds to list, much of it spent placing the
    // sieving primes up to 2^32; either way ends it well within the bound.
    enter("18446744063709551615", "18446744073709551615");
    ASSERT_TRUE(harness.settle());
    ASSERT_TRUE(isBusy());
    // The queue is not held in this test. One unfinished block shows that the search has not ended
    // by itself, without which the stop below would prove nothing.
    ASSERT_EQ(DispatchQueue::unfinishedSerialWork(), 1U) << "the search is under way";
    ASSERT_TRUE(GetParam().stop(harness));
    // Waits for the stopped search to wind down before looking for a result, which could otherwise
    // still turn up after the checks.
    ASSERT_TRUE(harness.finishSerialWork());
    EXPECT_FALSE(navigation->presentedViewController()) << "a stopped list is never shown";
    EXPECT_TRUE(isIdle() && fieldsEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ListStopTest,
    ::testing::Values(StopWay{"Leaving", [](ToolkitHarness& harness) { return harness.goBack(); }},
                      StopWay{"Quitting",
                              [](ToolkitHarness&) {
                                  UIApplication::sharedApplication().terminate();
                                  // Terminating reports nothing back, so this way counts as
                                  // carried out.
                                  return true;
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListScreenTest, TheListIsEmptiedWhenTheScreenIsAboutToAppear) {
    screen->arrayOfInts = {2, 3};
    screen->viewWillAppear(false);
    EXPECT_TRUE(screen->arrayOfInts.empty());
}

// The List result screen presented over a plain screen with the inputs a test gives.
class ListResultsTest : public PresentedResultTest<ListResultsViewController> {
protected:
    void SetUp() override { instantiateResult("ListResultsViewController"); }

    void presentList(Number from, Number to, std::vector<Number> primes) {
        // The inputs go in before present(), because a screen that loads without them shows an
        // error.
        result->rangeFrom = from;
        result->rangeTo = to;
        result->source = std::move(primes);
        result->myThemeColor = UIColor::systemPurpleColor();
        present();
        // Taken once the screen is up; until presentList() has run, table is null.
        table = result->resultsTableView.lock();
    }
    std::string sharedText() {
        // ASSERT macros need a function that returns void, so this one uses EXPECT and goes on. If
        // no sheet appears it returns an empty string, which then fails the caller's comparison.
        // The range must be set, as it is dereferenced for the file name.
        EXPECT_TRUE(harness.tap(*result->shareBarButtonItem.lock()));
        const auto sheet = harness.topmostAs<UIActivityViewController>();
        if (sheet) {
            EXPECT_EQ(sheet->suggestedFileName(), "quorvex-primes-" +
                                                      std::to_string(*result->rangeFrom) + "-" +
                                                      std::to_string(*result->rangeTo) + ".txt");
        }
        return sheet ? wholeText(*sheet->activityItems().at(0)) : "";
    }

    std::shared_ptr<UITableView> table;
};

// The three forms of the label and of the shared text, by the number of primes.
struct ListResultCase {
    Number from;
    Number to;
    std::vector<Number> primes;
    std::string label;
    std::vector<std::string> rows;
    std::string sentence;
};

class ListResultFormTest : public ListResultsTest,
                           public ::testing::WithParamInterface<ListResultCase> {};

TEST_P(ListResultFormTest, ShowsAndSharesTheList) {
    const ListResultCase& expected = GetParam();
    presentList(expected.from, expected.to, expected.primes);
    EXPECT_EQ(result->resultLabel.lock()->text(), expected.label);
    // An empty list hides the table and both jump buttons, leaving the label to say it all.
    const bool none = expected.primes.empty();
    EXPECT_EQ(table->isHidden(), none);
    EXPECT_EQ(result->jumpToTopButton.lock()->isHidden(), none);
    EXPECT_EQ(result->jumpToBottomButton.lock()->isHidden(), none);
    EXPECT_EQ(visibleRows(*table), expected.rows);
    EXPECT_TRUE(result->myToolbar.lock()->isTransparent());
    EXPECT_EQ(sharedText(), expected.sentence + kAddressTail);
}

// One case for each form: several primes, none and exactly one. Without primes the label is the
// same sentence that is shared; otherwise it gives the range and the count.
INSTANTIATE_TEST_SUITE_P(
    Forms, ListResultFormTest,
    ::testing::Values(
        ListResultCase{1,
                       10,
                       {1, 2, 3, 5, 7},
                       "From: 1\nTo: 10\nCount: 5",
                       {"1. 1", "2. 2", "3. 3", "4. 5", "5. 7"},
                       "There are 5 primes between\n1\nand\n10\nThey are:\n1, 2, 3, 5, 7"},
        ListResultCase{24,
                       28,
                       {},
                       "There are no primes between\n24\nand\n28",
                       {},
                       "There are no primes between\n24\nand\n28"},
        ListResultCase{90,
                       100,
                       {97},
                       "From: 90\nTo: 100\nCount: 1",
                       {"1. 97"},
                       "The only prime between\n90\nand\n100\nis\n97"}));

// The shared text of a long list is made a block at a time: whatever the blocks, it is the
// sentence exactly, and it is read where the screen keeps the primes, never copied whole.
TEST_F(ListResultsTest, ALongListSharesTheSentenceExactlyAcrossItsBlocks) {
    // The values are multiples of 1000003 and not primes, which the result screen does not check.
    // With their separators, the 5000 numbers come to 58891 characters.
    std::vector<Number> numbers;
    for (Number n = 1; n <= 5000; ++n) {
        numbers.push_back(n * 1000003);
    }
    // The reference text is built in one go from the same numbers, then compared with the joined
    // blocks.
    const std::string expected = primesBetweenShareText(1, 5000015000, numbers) + kAddressTail;
    presentList(1, 5000015000, numbers);
    const auto text = result->shareTextSource();
    // Without several pieces there would be few joints at which text could be lost or repeated.
    EXPECT_GT(text->pieceCount(), 3u);
    EXPECT_EQ(wholeText(*text), expected);
    EXPECT_EQ(sharedText(), expected);
}

TEST_F(ListResultsTest, RowsAreFilledOnDemandAndCopyTakesThePrimeNotItsNumber) {
    presentList(1, 10, {1, 2, 3, 5, 7});
    // Rows count from 0, so row 3 is the fourth prime, 5. It is shown as "4. 5", but its label and
    // the copied text leave the row number out.
    const auto cell = std::dynamic_pointer_cast<ListTableViewCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(3, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "ListCell");
    EXPECT_EQ(cell->accessibilityLabel(), "5");
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleNone);
    ASSERT_TRUE(harness.longPressRow(*table, 3));
    ASSERT_TRUE(harness.chooseMenuItem("Copy"));
    EXPECT_EQ(harness.pasteboardString(), "5");
    // A tap does nothing.
    EXPECT_EQ(harness.topmostViewController(), result);
}

TEST_F(ListResultsTest, JumpsReachTheLastAndTheFirstOfAMillionsPrimes) {
    presentList(1, 1000000, primesInRange(1, 1000000));
    // There are 78498 primes up to a million, and the 1 that this list includes makes 78499. The
    // last row therefore has the index 78498 and the number 78499.
    EXPECT_EQ(result->resultLabel.lock()->text(), "From: 1\nTo: 1000000\nCount: 78499");
    EXPECT_EQ(table->numberOfRowsInSection(0), 78499);
    ASSERT_TRUE(harness.tap(*result->jumpToBottomButton.lock()));
    EXPECT_EQ(table->scrollRequests().back(),
              (UITableView::ScrollRequest{{0, 78498}, UITableViewScrollPositionTop, true}));
    EXPECT_EQ(visibleRows(*table).back(), "78499. 999983");
    // Only the rows in view have cells.
    EXPECT_LE(table->indexPathsForVisibleRows().size(),
              static_cast<std::size_t>(table->visibleRowCapacity()));
    ASSERT_TRUE(harness.tap(*result->jumpToTopButton.lock()));
    EXPECT_EQ(table->scrollRequests().back(),
              (UITableView::ScrollRequest{{0, 0}, UITableViewScrollPositionBottom, true}));
    EXPECT_EQ(visibleRows(*table).front(), "1. 1");
    EXPECT_EQ(harness.services().viewEffects->flashCount(*table), 2U);
}

TEST_F(ListResultsTest, WithoutItsInputsItShowsUnknownErrorOnLoadAndAtOnceOnShare) {
    // The range is given but the primes are not. That counts as a missing input, unlike an empty
    // list, which is a valid result.
    result->rangeFrom = 1;
    result->rangeTo = 10;
    host->presentViewControllerAnimatedCompletion(result, true, nullptr);
    // On load the alert waits for the main queue.
    EXPECT_FALSE(result->presentedViewController());
    ASSERT_TRUE(harness.settle());
    ASSERT_TRUE(harness.presentedAlert());
    EXPECT_EQ(result->resultsTableView.lock()->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(harness.chooseAlertAction("OK"));
    ASSERT_TRUE(harness.settle());

    ASSERT_TRUE(harness.tap(*result->shareBarButtonItem.lock()));
    // On share it is presented at once.
    const auto alert =
        std::dynamic_pointer_cast<UIAlertController>(result->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Unknown error");
}

} // namespace
} // namespace quorvex::testing
