/*
 * Drives the random prime screen from its digit wheel to the presented result, by button and by
 * voice shortcut, then the result screen alone. A start reads the wheel, queues a search on the
 * serial queue and, when that ends, presents a result with a prime and a heading. Tests that look
 * at the time in between call holdSerialWork() before the start and releaseSerialWork() after
 * their checks. The second fixture presents the result over a plain screen, with its number and
 * title set beforehand, and covers copying, sharing and closing.
 */
#include "screen_fixture.hpp"
#include "screens/input/random_view_controller.hpp"
#include "screens/results/random_results_view_controller.hpp"

#include <string>
#include <vector>

namespace quorvex::testing {
namespace {

// The random screen pushed onto a navigation stack over a plain screen, both made as the
// application makes them.
class RandomScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both sets of scenes are registered before anything is made from them by name: the screen
        // below, and the result that a search presents later.
        registerInputScenes();
        registerResultScenes();
        navigation = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
        harness.show(navigation);
        random = instantiate<RandomViewController>("RandomViewController");
        ASSERT_TRUE(random);
        navigation->pushViewControllerAnimated(random, false);
        ASSERT_TRUE(harness.settle());
        // The outlets are weak; the strong references taken here let isIdle() be asked after the
        // screen has been popped.
        picker = random->myPickerView.lock();
        button = random->randomizeButton.lock();
        spinner = random->activityIndicator.lock();
        // A missing outlet is a fatal failure here, and gtest then skips the test body.
        ASSERT_TRUE(picker && button && spinner);
    }

    // Null both when nothing is presented and when something else is, an alert for example, so
    // waitForResult() waits for this type of screen.
    std::shared_ptr<RandomResultsViewController> presentedResult() const {
        return std::dynamic_pointer_cast<RandomResultsViewController>(
            navigation->presentedViewController());
    }
    bool waitForResult() {
        return harness.runUntil([&] { return presentedResult() != nullptr; });
    }
    // Not the opposite of isBusy(): each wants all four signs to agree, so both are false when the
    // state is applied halfway. Tests should ask for the one they mean and not negate the other.
    bool isIdle() const {
        return button->isEnabled() && !spinner->isAnimating() &&
               picker->isUserInteractionEnabled() && !harness.idleTimerDisabled();
    }
    bool isBusy() const {
        return !button->isEnabled() && spinner->isAnimating() &&
               !picker->isUserInteractionEnabled() && harness.idleTimerDisabled();
    }

    // Declared first and so destroyed last, after the fixture has let go of its views.
    ToolkitHarness harness;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<RandomViewController> random;
    std::shared_ptr<UIPickerView> picker;
    std::shared_ptr<UIButton> button;
    std::shared_ptr<UIActivityIndicatorView> spinner;
};

TEST_F(RandomScreenTest, WheelListsOneToTwentyDigitsAndStartsAtThree) {
    EXPECT_EQ(picker->numberOfComponents(), 1);
    ASSERT_EQ(picker->numberOfRowsInComponent(0), 20);
    EXPECT_EQ(picker->titleForRowForComponent(0, 0), "1 digit");
    EXPECT_EQ(picker->titleForRowForComponent(1, 0), "2 digits");
    EXPECT_EQ(picker->titleForRowForComponent(19, 0), "20 digits");
    // Rows count from 0 and digits from 1, so row 2 stands for three digits.
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    using Selection = RecordingViewEffects::PickerSelection;
    // Comparing the whole record shows that the wheel was turned once, to row 2 of component 0,
    // with animation.
    EXPECT_EQ(harness.services().viewEffects->pickerSelections,
              (std::vector<Selection>{Selection{picker.get(), 2, 0, true}}));
    std::vector<NSInteger> counts;
    for (NSInteger count = 1; count <= 20; ++count) {
        counts.push_back(count);
    }
    EXPECT_EQ(random->pickerDataSource, counts);
    // A controller built directly, without a scene, must offer the same counts.
    EXPECT_EQ(RandomViewController(std::nullopt, nullptr).pickerDataSource, counts);
}

TEST_F(RandomScreenTest, AppearsInOrangeWithItsTitles) {
    EXPECT_EQ(random->myThemeColor, UIColor::systemOrangeColor());
    EXPECT_EQ(navigation->navigationBar()->effectiveTintColor(), UIColor::systemOrangeColor());
    EXPECT_EQ(navigation->navigationBar()->topItem()->title(), "Randomize");
    EXPECT_EQ(button->currentTitle(), "Create Random Prime");
    EXPECT_TRUE(isIdle());
}

TEST_F(RandomScreenTest, AdvertisesTheActivityOfTheVoiceShortcut) {
    const auto activity = random->view()->userActivity();
    ASSERT_TRUE(activity);
    const auto& offered = harness.services().userActivities->madeCurrent;
    // Exactly one activity may have been made current, and it has to be the very object attached
    // to the view.
    ASSERT_EQ(offered.size(), 1U);
    EXPECT_EQ(offered.front().lock(), activity);
    const std::string type = "example.quorvex.Quorvex.makeRandomShortcut";
    EXPECT_EQ(activity->activityType(), type);
    EXPECT_EQ(activity->title(), "Create Random Prime");
    EXPECT_TRUE(activity->isEligibleForSearch());
    EXPECT_TRUE(activity->isEligibleForPrediction());
    EXPECT_EQ(activity->persistentIdentifier(), type);
    EXPECT_EQ(activity->suggestedInvocationPhrase(), "Create Random Prime");
}

// A wheel row, the heading of its result and the range its prime must lie in.
struct DigitCase {
    // Counted from 0, one less than the number of digits in the heading.
    NSInteger row;
    std::string heading;
    Number lowest;
    Number highest;
};

class RandomDigitsTest : public RandomScreenTest,
                         public ::testing::WithParamInterface<DigitCase> {};

// The number has to lie within the bounds, ends included, and be prime. Together with the heading
// this ties the result to the chosen row, which stays selected afterwards.
TEST_P(RandomDigitsTest, TapPresentsAPrimeOfThatManyDigits) {
    const DigitCase& digits = GetParam();
    ASSERT_TRUE(harness.pickRow(*picker, digits.row));
    ASSERT_TRUE(harness.tap(*button));
    ASSERT_TRUE(waitForResult());
    // The result can be found as soon as it is presented; the main loop still has to run before
    // the screen is checked for idle.
    ASSERT_TRUE(harness.settle());
    const auto result = presentedResult();
    ASSERT_TRUE(result->myNumber);
    EXPECT_GE(*result->myNumber, digits.lowest);
    EXPECT_LE(*result->myNumber, digits.highest);
    EXPECT_TRUE(isPrimeNumber(*result->myNumber));
    EXPECT_EQ(result->myTitle, digits.heading);
    EXPECT_EQ(result->titleLabel.lock()->text(), digits.heading);
    EXPECT_TRUE(result->wasPresentedAnimated());
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(picker->selectedRowInComponent(0), digits.row);
}

INSTANTIATE_TEST_SUITE_P(Rows, RandomDigitsTest,
                         ::testing::Values(DigitCase{0, "Your 1-digit Random Prime", 2, 7},
                                           DigitCase{2, "Your 3-digit Random Prime", 101, 907},
                                           DigitCase{19, "Your 20-digit Random Prime",
                                                     10000000000000000000ULL,
                                                     18446744073709550671ULL}));

TEST_F(RandomScreenTest, OneDigitGivesOnlyTheFourSmallPrimes) {
    ASSERT_TRUE(harness.pickRow(*picker, 0));
    // The prime is random, so one round would say little. Each round closes its result, or the
    // next wait would find the old one.
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(harness.tap(*button));
        ASSERT_TRUE(waitForResult());
        const auto result = presentedResult();
        // A missing number becomes 0, which is none of the four primes and so fails the check
        // below.
        const Number prime = result->myNumber.value_or(0);
        EXPECT_TRUE(prime == 2 || prime == 3 || prime == 5 || prime == 7) << prime;
        // Done is the last item of the toolbar.
        ASSERT_TRUE(harness.tap(*result->myToolbar.lock()->items().back()));
        ASSERT_TRUE(harness.settle());
        ASSERT_FALSE(navigation->presentedViewController());
    }
}

TEST_F(RandomScreenTest, BusyWhileTheSearchIsHeldAndIdleAfter) {
    harness.holdSerialWork();
    ASSERT_TRUE(harness.tap(*button));
    // Lets the busy state reach the controls; the tap alone does not show it yet.
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(isBusy());
    ASSERT_EQ(harness.heldSerialWork().size(), 1U);
    EXPECT_EQ(harness.heldSerialWork()[0].label, "download");
    EXPECT_EQ(harness.heldSerialWork()[0].qos, DispatchQoS::userInitiated);
    // The wheel and the button refuse the user while busy.
    EXPECT_FALSE(harness.pickRow(*picker, 5));
    EXPECT_FALSE(harness.tap(*button));
    // The refused turn to row 5 must leave the wheel where it was.
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);

    harness.releaseSerialWork();
    ASSERT_TRUE(waitForResult());
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(isIdle());
    EXPECT_EQ(presentedResult()->myTitle, "Your 3-digit Random Prime");
}

TEST_F(RandomScreenTest, TheRowIsReadWhenTapped) {
    harness.holdSerialWork();
    // There is no settle() after this tap, unlike in the test above: it would make the screen busy
    // and close the gap in which the wheel can still be turned.
    ASSERT_TRUE(harness.tap(*button));
    // Turned before the busy state is applied: the search keeps the row of the tap.
    picker->selectRowInComponentAnimated(0, 0, false);
    harness.releaseSerialWork();
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(presentedResult()->myTitle, "Your 3-digit Random Prime");
}

TEST_F(RandomScreenTest, LeavingDuringTheSearchDropsThePrime) {
    harness.holdSerialWork();
    ASSERT_TRUE(harness.tap(*button));
    ASSERT_TRUE(harness.settle());
    ASSERT_TRUE(harness.goBack());
    ASSERT_TRUE(harness.settle());
    // The search is let go after the screen has been popped. finishSerialWork() then waits for it,
    // so a late result would be seen by the checks below.
    harness.releaseSerialWork();
    ASSERT_TRUE(harness.finishSerialWork());
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(harness.topmostViewController(), navigation);
    EXPECT_TRUE(isIdle());
}

TEST_F(RandomScreenTest, ShortcutStartPicksOneToTenDigitsAndPresentsWithoutAnimation) {
    harness.holdSerialWork();
    random->randomizeFromShortcut();
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(isBusy());
    // The shortcut picks the row itself, so the test reads it back and derives its expectations
    // from it. Row 4, for example, must give "Your 5-digit Random Prime" and a number of five
    // digits.
    const NSInteger row = picker->selectedRowInComponent(0);
    EXPECT_GE(row, 0);
    EXPECT_LE(row, 9);
    const auto& turned = harness.services().viewEffects->pickerSelections;
    // Must be fatal, as back() on an empty list is undefined.
    ASSERT_FALSE(turned.empty());
    EXPECT_EQ(turned.back(), (RecordingViewEffects::PickerSelection{picker.get(), row, 0, true}));

    harness.releaseSerialWork();
    ASSERT_TRUE(waitForResult());
    ASSERT_TRUE(harness.settle());
    const auto result = presentedResult();
    EXPECT_FALSE(result->wasPresentedAnimated());
    EXPECT_EQ(result->presentingViewController(), navigation);
    EXPECT_EQ(result->myTitle, "Your " + std::to_string(row + 1) + "-digit Random Prime");
    EXPECT_EQ(std::to_string(result->myNumber.value_or(0)).size(),
              static_cast<std::size_t>(row + 1));
    EXPECT_TRUE(isIdle());
}

TEST_F(RandomScreenTest, ShortcutRowsStayWithinTenDigits) {
    // The row is random, hence the repeats. Each search is finished before the next start, and the
    // results are left open, so later starts also meet one that is still shown.
    for (int round = 0; round < 30; ++round) {
        random->randomizeFromShortcut();
        ASSERT_TRUE(harness.finishSerialWork());
        EXPECT_LE(picker->selectedRowInComponent(0), 9);
    }
}

TEST_F(RandomScreenTest, ANewStartReplacesTheResultStillShown) {
    ASSERT_TRUE(harness.tap(*button));
    ASSERT_TRUE(waitForResult());
    ASSERT_TRUE(harness.settle());
    // Holding the first result keeps it alive, so a second one cannot reuse its address and be
    // mistaken for it.
    const auto first = presentedResult();

    random->randomizeFromShortcut();
    ASSERT_TRUE(harness.runUntil([&] {
        // waitForResult() would return at once here, because the first result is still up. This
        // waits for a different one.
        const auto shown = presentedResult();
        return shown && shown != first;
    }));
    ASSERT_TRUE(harness.settle());
    const auto second = presentedResult();
    EXPECT_FALSE(first->presentingViewController());
    EXPECT_FALSE(second->presentedViewController());
    // Two layers are the navigation stack and a single result: the new one took the place of the
    // old and was not put on top of it.
    EXPECT_EQ(harness.window()->presentationLayers().size(), 2U);
    EXPECT_TRUE(isIdle());
}

// The random result presented over a plain screen, as the random screen presents it.
class RandomResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerResultScenes();
        host = std::make_shared<UIViewController>();
        harness.show(host);
        result = instantiate<RandomResultsViewController>("RandomResultsViewController");
        ASSERT_TRUE(result);
    }
    // Number and title are set before presenting, because the views are filled from them on load.
    // Either may be left empty, which is how a test gets a result without a prime.
    void present(std::optional<Number> number, std::optional<std::string> title) {
        result->myNumber = number;
        result->myTitle = std::move(title);
        host->presentViewControllerAnimatedCompletion(result, true, nullptr);
        ASSERT_TRUE(harness.settle());
        // Taken after the screen has been presented; until then resultButton is null.
        resultButton = result->resultButton.lock();
        ASSERT_TRUE(resultButton);
    }
    std::shared_ptr<UIBarButtonItem> shareItem() const { return result->shareBarButtonItem.lock(); }
    // Relies on Done being the last toolbar item. The screen must have been presented first.
    std::shared_ptr<UIBarButtonItem> doneItem() const {
        return result->myToolbar.lock()->items().back();
    }

    // Comes first among the members, so it outlives the screens below it when the fixture is
    // destroyed.
    ToolkitHarness harness;
    std::shared_ptr<UIViewController> host;
    std::shared_ptr<RandomResultsViewController> result;
    std::shared_ptr<UIButton> resultButton;
};

TEST_F(RandomResultsTest, StartsEmptyInOrange) {
    EXPECT_FALSE(result->myNumber);
    EXPECT_FALSE(result->myTitle);
    EXPECT_EQ(result->myThemeColor, UIColor::systemOrangeColor());
    // The colour must not depend on the scene, so a controller built without one is checked too.
    EXPECT_EQ(RandomResultsViewController(std::nullopt, nullptr).myThemeColor,
              UIColor::systemOrangeColor());
}

// A prime, the button's title and the text Copy puts on the pasteboard.
class RandomResultCopyTest : public RandomResultsTest,
                             public ::testing::WithParamInterface<Number> {};

TEST_P(RandomResultCopyTest, ShowsThePrimeOnTheButtonAndCopiesIt) {
    const Number prime = GetParam();
    present(prime, "Your Random Prime");
    const std::string digits = std::to_string(prime);
    EXPECT_EQ(resultButton->currentTitle(), digits);
    // The designed font of the button is kept.
    EXPECT_EQ(resultButton->configuration()->attributedTitle->attributesAtIndex(0)->font,
              UIFont::preferredFontForTextStyle(UIFontTextStyleLargeTitle));
    EXPECT_EQ(result->titleLabel.lock()->text(), "Your Random Prime");
    EXPECT_TRUE(result->myToolbar.lock()->isTransparent());

    // The copy is not made by the tap itself: the tap opens a menu with a single Copy item, and
    // choosing that writes the digits.
    ASSERT_TRUE(harness.tap(*resultButton));
    const auto menu = harness.presentedMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->menu->title(), "");
    EXPECT_EQ(menu->menu->options(), UIMenuOptionsDisplayInline);
    ASSERT_EQ(menu->menu->children().size(), 1U);
    EXPECT_EQ(menu->menu->children()[0]->title(), "Copy");
    ASSERT_TRUE(menu->menu->children()[0]->image());
    EXPECT_EQ(menu->menu->children()[0]->image()->symbolName(), "doc.on.doc");
    ASSERT_TRUE(harness.chooseMenuItem("Copy"));
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(harness.pasteboardString(), digits);
}

// One, three and twenty digits; the longest shows that a number near the top of the 64-bit range
// is neither shortened nor rounded.
INSTANTIATE_TEST_SUITE_P(Primes, RandomResultCopyTest,
                         ::testing::Values(2ULL, 907ULL, 18446744073709550671ULL));

TEST_F(RandomResultsTest, SharesTheSentenceThenTheStoreAddress) {
    present(907, "Your 3-digit Random Prime");
    ASSERT_TRUE(harness.tap(*shareItem()));
    const auto sheet = harness.topmostAs<UIActivityViewController>();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->activityItems().size(), 1U);
    // Spelled out in full here, while the tests of the other screens build the tail from a
    // constant.
    EXPECT_EQ(sheet->sharedText(), "The number 907 is prime\n\nhttps://quorvex.example/app");
    EXPECT_EQ(sheet->suggestedFileName(), "quorvex-random-prime-907.txt");
    EXPECT_EQ(sheet->popoverPresentationController()->barButtonItem(), shareItem());
    // Cancelling is not a failure: no alert may follow, and the result must be on top again.
    ASSERT_TRUE(harness.cancelShareSheet());
    ASSERT_TRUE(harness.settle());
    EXPECT_FALSE(harness.presentedAlert());
    EXPECT_EQ(harness.topmostViewController(), result);
}

TEST_F(RandomResultsTest, AFailedShareShowsUnknownError) {
    present(907, "Your 3-digit Random Prime");
    // Makes the pasteboard refuse writes, so that choosing Copy in the share sheet fails.
    harness.services().pasteboard->failing = true;
    ASSERT_TRUE(harness.tap(*shareItem()));
    ASSERT_TRUE(harness.chooseShareActivity("Copy"));
    ASSERT_TRUE(harness.runUntil([&] { return harness.presentedAlert() != nullptr; }));
    EXPECT_EQ(harness.presentedAlert()->title(), "Unknown error");
}

TEST_F(RandomResultsTest, WithoutAPrimeShareAlertsAndCopyDoesNothing) {
    present(std::nullopt, std::nullopt);
    ASSERT_TRUE(harness.settle());
    // Loading shows no alert: the random screen always sets the prime.
    EXPECT_FALSE(harness.presentedAlert());
    EXPECT_TRUE(result->myToolbar.lock()->isTransparent());
    // The title stays unset, which is not the same as an empty string.
    EXPECT_EQ(result->titleLabel.lock()->text(), std::nullopt);

    // Called directly, without the menu. Having no prime, it must write nothing at all, not even
    // an empty string.
    result->copyNumber();
    EXPECT_TRUE(harness.services().pasteboard->history.empty());
    ASSERT_TRUE(harness.tap(*shareItem()));
    ASSERT_TRUE(harness.runUntil([&] { return harness.presentedAlert() != nullptr; }));
    EXPECT_EQ(harness.presentedAlert()->title(), "Unknown error");
    // The alert takes the place of the share sheet, which must not open as well.
    EXPECT_FALSE(harness.topmostAs<UIActivityViewController>());
}

TEST_F(RandomResultsTest, DoneClosesWithoutANotification) {
    present(7, "Your 1-digit Random Prime");
    ASSERT_TRUE(harness.tap(*doneItem()));
    ASSERT_TRUE(harness.settle());
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_TRUE(result->wasPresentedAnimated());
    // Closing this result must not ask for the keyboard: the random screen has a wheel and no text
    // field.
    EXPECT_EQ(harness.notificationCount("tryShowingKeyboard"), 0U);
}

} // namespace
} // namespace quorvex::testing
