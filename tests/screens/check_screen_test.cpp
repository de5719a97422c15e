/*
 * Takes the Check screen from a typed entry to its alert or verdict and checks the states it
 * passes through on the way. Tests type through enter() and wait for the alert or the result, and
 * the screen is busy in between. Holding the harness's serial work freezes that busy stage, so a
 * test can leave the screen, present something over it or press the button again before the answer
 * arrives. The later tests then check that the screen is idle again or has been released.
 */
#include "look/app_settings.hpp"
#include "screen_fixture.hpp"

#include <string>
#include <vector>

namespace quorvex::testing {
namespace {

// What one entry on the Check screen ends in: an alert with its title and message, or the
// result screen with the verdict.
struct CheckCase {
    std::string entry;
    std::string alertTitle; // empty: a verdict is expected
    std::string alertMessage;
    Number number = 0;
    bool isPrime = false;
    // Stays 0 for a prime and for 1, which the screen reports as prime. Otherwise it is the
    // smallest factor above 1: 91 = 7 * 13 gives 7.
    Number divisor = 0;
};

// The largest accepted entry is 18446744073709551615, which is 2^64 - 1; one more no longer fits
// and counts as not numeric. Blanks around digits and a leading plus are accepted, but blanks
// alone are not numeric, unlike the empty entry. A minus is refused except before 0, where the
// value is 0 and gets the alert for numbers that are not positive.
const std::vector<CheckCase> kCheckCases{
    {"", "Please enter your number", "Then try again"},
    {"0", "Please enter a positive number", "Please enter a number higher than 0"},
    {"-0", "Please enter a positive number", "Please enter a number higher than 0"},
    {"   ", "Please enter numbers only", kNotNumericMessage},
    {"12a", "Please enter numbers only", kNotNumericMessage},
    {"-5", "Please enter numbers only", kNotNumericMessage},
    {"18446744073709551616", "Please enter numbers only", kNotNumericMessage},
    {"1", "", "", 1, true, 0},
    {"2", "", "", 2, true, 0},
    {"4", "", "", 4, false, 2},
    {" 25\t", "", "", 25, false, 5},
    {"91", "", "", 91, false, 7},
    {"+97", "", "", 97, true, 0},
    {"18446744073709551615", "", "", 18446744073709551615ULL, false, 3},
    {"18446744073709551557", "", "", 18446744073709551557ULL, true, 0},
};

class CheckEntryTest : public CheckScreenTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckEntryTest, EndsInOneAlertOrTheVerdict) {
    const CheckCase& expected = GetParam();
    enter(expected.entry);
    if (!expected.alertTitle.empty()) {
        ASSERT_TRUE(waitForAlert());
        const auto alert = harness.presentedAlert();
        EXPECT_EQ(alert->title(), expected.alertTitle);
        EXPECT_EQ(alert->message(), expected.alertMessage);
        // The alert is already up while the screen is still busy, so the loop has to settle before
        // the idle check.
        ASSERT_TRUE(harness.settle());
        EXPECT_TRUE(isIdle());
        EXPECT_EQ(field->text(), expected.entry);
        return;
    }
    ASSERT_TRUE(waitForResult());
    const auto result = harness.topmostAs<CheckResultsViewController>();
    EXPECT_EQ(result->number, expected.number);
    EXPECT_EQ(result->isPrime, expected.isPrime);
    EXPECT_EQ(result->isDivisibleBy, expected.divisor);
    const std::string value = std::to_string(expected.number);
    // The factor paragraph appears only for a number that is not prime. For 91 the text ends in
    // "Prime:\nNo\n\n\nFactor:\n7\n".
    const std::string label = expected.isPrime
                                  ? "\n\nValue:\n" + value + "\n\n\nPrime:\nYes\n"
                                  : "\n\nValue:\n" + value + "\n\n\nPrime:\nNo\n\n\nFactor:\n" +
                                        std::to_string(expected.divisor) + "\n";
    EXPECT_EQ(result->resultLabel.lock()->attributedText()->string(), label);
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(isIdle());
}

INSTANTIATE_TEST_SUITE_P(Entries, CheckEntryTest, ::testing::ValuesIn(kCheckCases));

// One observation of the screen after a turn of the main loop.
struct Snapshot {
    // Busy and idle are recorded separately and not as opposites, so a half-changed screen where
    // both are false would show up as a state of its own.
    bool busy;
    bool idle;
    std::string presented;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

class CheckOrderTest : public CheckScreenTest {
protected:
    Snapshot snapshot() const {
        const auto top = harness.topmostViewController();
        // Stays "nothing" when neither an alert nor a result is on top, which includes the Check
        // screen itself.
        std::string presented = "nothing";
        if (std::dynamic_pointer_cast<UIAlertController>(top)) {
            presented = "alert";
        } else if (std::dynamic_pointer_cast<CheckResultsViewController>(top)) {
            presented = "result";
        }
        return {isBusy(), isIdle(), presented};
    }

    // The distinct states the screen passes through until `done` holds.
    std::vector<Snapshot> observeUntil(const std::function<bool()>& done) {
        // Starts with the state before any turn of the loop, so the list is never empty and back()
        // is valid.
        std::vector<Snapshot> seen{snapshot()};
        EXPECT_TRUE(harness.runUntil([&] {
            const Snapshot now = snapshot();
            // Only a change from the last state is added. Many turns in one state give one entry,
            // while a state that comes back later is listed again.
            if (!(now == seen.back())) {
                seen.push_back(now);
            }
            // Waits for the queue to empty too, or a change still waiting there would be missed.
            return done() && !RunLoop::main().hasPendingBlocks();
        }));
        return seen;
    }
};

TEST_F(CheckOrderTest, BusyThenResultThenIdle) {
    enter("91");
    const auto seen = observeUntil([&] { return isIdle() && snapshot().presented == "result"; });
    // Right after enter() the screen is still idle, because the work begins in a later turn. The
    // third entry shows that busy ends only after the result is up.
    const std::vector<Snapshot> expected{{false, true, "nothing"},
                                         {true, false, "nothing"},
                                         {true, false, "result"},
                                         {false, true, "result"}};
    EXPECT_EQ(seen, expected);
    // The display is kept awake once for the check and let go again at its end.
    EXPECT_EQ(harness.services().displaySleep->history, (std::vector<bool>{true, false}));
}

TEST_F(CheckOrderTest, BusyThenAlertThenIdle) {
    enter("0");
    const auto seen = observeUntil([&] { return isIdle() && snapshot().presented == "alert"; });
    const std::vector<Snapshot> expected{{false, true, "nothing"},
                                         {true, false, "nothing"},
                                         {true, false, "alert"},
                                         {false, true, "alert"}};
    EXPECT_EQ(seen, expected);
}

TEST_F(CheckOrderTest, TwoGivesItsVerdictInTheSameOrder) {
    enter("2");
    const auto seen = observeUntil([&] { return isIdle() && snapshot().presented == "result"; });
    // Looser than the test for 91: busy has to come second and the idle result last, while what
    // lies between is left open. The size check also guards seen[1].
    ASSERT_GE(seen.size(), 3U);
    EXPECT_EQ(seen[1], (Snapshot{true, false, "nothing"}));
    EXPECT_EQ(seen.back(), (Snapshot{false, true, "result"}));
}

TEST_F(CheckScreenTest, TwoCreatesNoQueueWhileOtherNumbersDo) {
    // With all serial work held, a result for 2 can arrive only if it did not need any. The 3
    // entered afterwards does queue work and stays held.
    harness.holdSerialWork();
    enter("2");
    ASSERT_TRUE(waitForResult());
    EXPECT_TRUE(harness.heldSerialWork().empty());
    EXPECT_EQ(harness.topmostAs<CheckResultsViewController>()->isPrime, true);

    // The last toolbar item is Done. The result has to be closed and the field cleared before
    // another number can be entered.
    ASSERT_TRUE(harness.tap(
        *harness.topmostAs<CheckResultsViewController>()->myToolbar.lock()->items().back()));
    ASSERT_TRUE(harness.runUntil([&] { return !navigation->presentedViewController(); }));
    ASSERT_TRUE(harness.clearText(*field));
    enter("3");
    ASSERT_TRUE(harness.runUntil([&] { return !harness.heldSerialWork().empty(); }));
    const auto held = harness.heldSerialWork();
    ASSERT_EQ(held.size(), 1U);
    EXPECT_EQ(held[0].label, "download");
    EXPECT_EQ(held[0].qos, DispatchQoS::userInitiated);
}

TEST_F(CheckScreenTest, KeyboardIsUpWhenTheScreenAppears) {
    EXPECT_TRUE(keyboardIsUp());
    EXPECT_EQ(check->navigationItem()->title(), "Check");
    // The cast gives the address of the delegate base, which can differ from the address of the
    // screen object that has several bases.
    EXPECT_EQ(field->delegate().get(), static_cast<UITextFieldDelegate*>(check.get()));
}

TEST_F(CheckScreenTest, KeyboardReturnsAfterOkWithTheTextUnchanged) {
    enter("12a");
    ASSERT_TRUE(waitForAlert());
    ASSERT_TRUE(harness.settle());
    EXPECT_FALSE(keyboardIsUp());
    // A layout pass while the alert is up does not raise the keyboard.
    harness.window()->layoutIfNeeded();
    EXPECT_FALSE(keyboardIsUp());

    ASSERT_TRUE(harness.chooseAlertAction("OK"));
    ASSERT_TRUE(harness.runUntil([&] { return keyboardIsUp(); }));
    EXPECT_EQ(field->text(), "12a");
    EXPECT_EQ(harness.notificationCount("tryShowingKeyboard"), 1U);
    EXPECT_TRUE(isIdle());
}

TEST_F(CheckScreenTest, KeyboardReturnsAfterDoneWithTheTextUnchanged) {
    enter("91");
    ASSERT_TRUE(waitForResult());
    ASSERT_TRUE(harness.settle());
    EXPECT_FALSE(keyboardIsUp());
    const auto result = harness.topmostAs<CheckResultsViewController>();
    const auto done = result->myToolbar.lock()->items().back();
    ASSERT_EQ(done->systemItem(), UIBarButtonSystemItemDone);

    ASSERT_TRUE(harness.tap(*done));
    // Waits for the queue as well, because the keyboard may be up before the second notification
    // has been posted.
    ASSERT_TRUE(
        harness.runUntil([&] { return keyboardIsUp() && !RunLoop::main().hasPendingBlocks(); }));
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(field->text(), "91");
    // Once when the screen has disappeared, once in the dismissal's completion.
    EXPECT_EQ(harness.notificationCount("tryShowingKeyboard"), 2U);
}

TEST_F(CheckScreenTest, ReturnKeyActsAsTheButton) {
    // Types without enter(), so the return key alone starts the check.
    ASSERT_TRUE(harness.typeText(*field, "91"));
    EXPECT_TRUE(field->returnKeyPressed());
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(harness.topmostAs<CheckResultsViewController>()->isDivisibleBy, 7U);
}

TEST_F(CheckScreenTest, LeavingWhileTheWorkIsHeldShowsNothingAndEndsIdle) {
    harness.holdSerialWork();
    enter("91");
    // Waits until the work is queued and held, so the screen is left in the middle of a check.
    ASSERT_TRUE(harness.runUntil([&] { return harness.heldSerialWork().size() == 1; }));
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(isBusy());

    const std::weak_ptr<CheckViewController> leftScreen = check;
    ASSERT_TRUE(harness.goBack());
    ASSERT_TRUE(harness.settle());
    // Drops the fixture's own reference. Whatever still keeps the screen alive is then not the
    // test.
    check.reset();
    // The held work keeps the screen alive.
    EXPECT_FALSE(leftScreen.expired());

    EXPECT_EQ(harness.releaseSerialWork(), 1U);
    ASSERT_TRUE(harness.finishSerialWork());
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
    // The fixture still holds the spinner and the button, so their state can be read although the
    // screen has been left.
    EXPECT_FALSE(harness.idleTimerDisabled());
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(button->isEnabled());
    // Nothing holds the screen once its answer has been dropped.
    field.reset();
    button.reset();
    spinner.reset();
    EXPECT_TRUE(leftScreen.expired());
}

TEST_F(CheckScreenTest, AnAnswerArrivingOverAnotherPresentationIsDropped) {
    harness.holdSerialWork();
    enter("91");
    ASSERT_TRUE(harness.runUntil([&] { return harness.heldSerialWork().size() == 1; }));
    ASSERT_TRUE(harness.settle());
    const auto other = std::make_shared<UIViewController>();
    check->presentViewControllerAnimatedCompletion(other, false, nullptr);
    ASSERT_TRUE(harness.settle());

    harness.releaseSerialWork();
    ASSERT_TRUE(harness.finishSerialWork());
    // Presenting the result over the other screen would be refused as a programmer error, so the
    // answer has to be dropped, and the screen must still become idle.
    EXPECT_EQ(navigation->presentedViewController(), other);
    EXPECT_TRUE(isIdle());
}

TEST_F(CheckScreenTest, WhileBusyNeitherTheButtonNorTheReturnKeyStartsAnything) {
    harness.holdSerialWork();
    enter("91");
    // Held work does not keep the loop from settling, so this succeeds while the screen stays
    // busy.
    ASSERT_TRUE(harness.settle());
    ASSERT_TRUE(isBusy());
    EXPECT_FALSE(harness.tap(*button));
    EXPECT_FALSE(field->returnKeyPressed());
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(harness.heldSerialWork().size(), 1U);
}

TEST_F(CheckScreenTest, TheObserverEndsWithTheScreen) {
    // Counted while the screen is alive, so its own observer is included and exactly one fewer
    // must remain at the end.
    const std::size_t observers = NSNotificationCenter::defaultCenter().observerCount();
    const std::weak_ptr<CheckViewController> leftScreen = check;
    ASSERT_TRUE(harness.goBack());
    ASSERT_TRUE(harness.settle());
    check.reset();
    field.reset();
    button.reset();
    spinner.reset();
    ASSERT_TRUE(leftScreen.expired());
    EXPECT_EQ(NSNotificationCenter::defaultCenter().observerCount(), observers - 1);
    // Posting with the screen gone shows that no observer is left to act on the destroyed object.
    NSNotificationCenter::defaultCenter().postNotificationNameObject("tryShowingKeyboard", nullptr);
}

} // namespace
} // namespace quorvex::testing
