/*
 * Presents the result of the Check screen over a plain host and checks its text, its sharing and
 * its errors. The screen takes a number, a verdict and a divisor, which must be set before it is
 * presented because it builds its text on loading. With an input missing, both loading and sharing
 * end in an alert; with all three set, the same values feed the label and the shared sentence.
 */
#include "look/app_settings.hpp"
#include "screen_fixture.hpp"

#include <string>

namespace quorvex::testing {
namespace {

// Built from the shared constant, so the expected texts follow a change of the address.
const std::string kAddressTail = "\n\n" + std::string(kStorePageAddress);

// The result screen presented over a plain screen, as the Check screen presents it.
class CheckResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerResultScenes();
        host = std::make_shared<UIViewController>();
        harness.show(host);
        result = instantiate<CheckResultsViewController>("CheckResultsViewController");
        ASSERT_TRUE(result);
    }

    void present() {
        host->presentViewControllerAnimatedCompletion(result, true, nullptr);
        ASSERT_TRUE(harness.settle());
    }
    // Sets all three inputs, even for a prime: its divisor is then 0, not empty, since an empty
    // divisor counts as a missing input.
    void presentVerdict(Number number, bool isPrime, Number divisor) {
        result->number = number;
        result->isPrime = isPrime;
        result->isDivisibleBy = divisor;
        present();
    }
    std::shared_ptr<UIBarButtonItem> shareItem() const { return result->shareBarButtonItem.lock(); }
    std::shared_ptr<UIActivityViewController> shareSheet() const {
        return harness.topmostAs<UIActivityViewController>();
    }

    ToolkitHarness harness;
    std::shared_ptr<UIViewController> host;
    std::shared_ptr<CheckResultsViewController> result;
};

TEST_F(CheckResultsTest, StartsWithEmptyInputsAndItsColour) {
    EXPECT_FALSE(result->number);
    EXPECT_FALSE(result->isPrime);
    EXPECT_FALSE(result->isDivisibleBy);
    EXPECT_EQ(result->myThemeColor, UIColor::systemGreenColor());
    EXPECT_EQ(CheckResultsViewController(std::nullopt, nullptr).myThemeColor,
              UIColor::systemGreenColor());
}

// The verdict is shown as handed over, not worked out again: 1 passed in as prime reads "Yes". The
// divisor 0 adds no line to the text.
TEST_F(CheckResultsTest, ShowsAPrimeWithoutItsZeroDivisor) {
    presentVerdict(1, true, 0);
    const auto text = result->resultLabel.lock()->attributedText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "\n\nValue:\n1\n\n\nPrime:\nYes\n");
    // Runs 1 and 3 carry the theme colour; a divisor section would add to the four runs.
    ASSERT_EQ(text->runs().size(), 4U);
    EXPECT_EQ(text->runs()[1].attributes.foregroundColor, UIColor::systemGreenColor());
    EXPECT_EQ(text->runs()[3].attributes.foregroundColor, UIColor::systemGreenColor());
    EXPECT_TRUE(result->myToolbar.lock()->isTransparent());
    EXPECT_FALSE(harness.presentedAlert());
}

TEST_F(CheckResultsTest, ShareTextEndsWithTwoLineFeedsAndTheStoreAddress) {
    presentVerdict(91, false, 7);
    ASSERT_TRUE(harness.tap(*shareItem()));
    const auto sheet = shareSheet();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->activityItems().size(), 1U);
    // 91 is 7 times 13, and the sentence names the divisor it was given.
    EXPECT_EQ(sheet->sharedText(), "The number 91 is not prime, as it divides by 7" + kAddressTail);
    EXPECT_EQ(sheet->popoverPresentationController()->barButtonItem(), shareItem());

    ASSERT_TRUE(harness.chooseShareActivity("Copy"));
    ASSERT_TRUE(harness.settle());
    // The sheet is still held by the local pointer after it closes, so its text can be compared
    // with what was copied.
    EXPECT_EQ(harness.pasteboardString(), sheet->sharedText());
    EXPECT_EQ(harness.topmostViewController(), result);
}

TEST_F(CheckResultsTest, SharesAPrimeAsItsSentence) {
    presentVerdict(97, true, 0);
    ASSERT_TRUE(harness.tap(*shareItem()));
    ASSERT_TRUE(shareSheet());
    EXPECT_EQ(shareSheet()->sharedText(), "The number 97 is prime" + kAddressTail);
    EXPECT_EQ(shareSheet()->suggestedFileName(), "quorvex-check-97.txt");
    ASSERT_TRUE(harness.cancelShareSheet());
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(harness.topmostViewController(), result);
}

TEST_F(CheckResultsTest, AFailedShareShowsUnknownErrorOverTheResult) {
    presentVerdict(91, false, 7);
    harness.services().pasteboard->failing = true;
    ASSERT_TRUE(harness.tap(*shareItem()));
    ASSERT_TRUE(harness.chooseShareActivity("Copy"));
    ASSERT_TRUE(harness.runUntil([&] { return harness.presentedAlert() != nullptr; }));
    const auto alert = harness.presentedAlert();
    EXPECT_EQ(alert->title(), "Unknown error");
    // The alert lies over the result, which itself stays presented by the host, so a failed share
    // does not close the screen.
    EXPECT_EQ(alert->presentingViewController(), result);
    EXPECT_EQ(host->presentedViewController(), result);
}

TEST_F(CheckResultsTest, DonePostsTryShowingKeyboardOnDisappearingAndOnCompletion) {
    presentVerdict(4, false, 2);
    const auto done = result->myToolbar.lock()->items().back();
    ASSERT_TRUE(harness.tap(*done));
    ASSERT_TRUE(harness.settle());
    EXPECT_FALSE(host->presentedViewController());
    // One posting comes from the disappearing and one from the completion of the dismissal, so the
    // count is read only after settling.
    EXPECT_EQ(harness.notificationCount("tryShowingKeyboard"), 2U);
}

// Which of the three inputs are set.
struct MissingInputCase {
    // True means that the input is given a value, not that the value is true: isPrime, when given,
    // is set to false.
    bool number;
    bool isPrime;
    bool divisor;
};

class MissingInputTest : public CheckResultsTest,
                         public ::testing::WithParamInterface<MissingInputCase> {};

TEST_P(MissingInputTest, ShowsUnknownErrorOnLoadAndOnShare) {
    const MissingInputCase given = GetParam();
    if (given.number) {
        result->number = 91;
    }
    if (given.isPrime) {
        result->isPrime = false;
    }
    if (given.divisor) {
        result->isDivisibleBy = 7;
    }
    present();
    const auto alert = harness.presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Unknown error");
    EXPECT_EQ(alert->message(), "An unknown error occurred. Please try again.");
    EXPECT_EQ(alert->presentingViewController(), result);
    // Loading stops at the missing input, before the text is set and the toolbar made transparent.
    EXPECT_FALSE(result->resultLabel.lock()->hasAttributedText());
    EXPECT_FALSE(result->myToolbar.lock()->isTransparent());

    // The first alert has to be closed, or the one checked after the share tap could be the alert
    // from loading.
    ASSERT_TRUE(harness.chooseAlertAction("OK"));
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(harness.topmostViewController(), result);

    ASSERT_TRUE(harness.tap(*shareItem()));
    ASSERT_TRUE(harness.settle());
    EXPECT_FALSE(shareSheet());
    ASSERT_TRUE(harness.presentedAlert());
    EXPECT_EQ(harness.presentedAlert()->title(), "Unknown error");
}

// No inputs at all, then each one missing alone, which shows that a single gap is enough for the
// error.
INSTANTIATE_TEST_SUITE_P(Inputs, MissingInputTest,
                         ::testing::Values(MissingInputCase{false, false, false},
                                           MissingInputCase{false, true, true},
                                           MissingInputCase{true, false, true},
                                           MissingInputCase{true, true, false}));

} // namespace
} // namespace quorvex::testing
