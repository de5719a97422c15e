/*
 * Builds alerts from a reason and a number, and styled result text from a heading, a value and a
 * colour, and compares both with exact expectations. One alert is inspected without being
 * presented; others are presented on a harness screen, where choosing OK must dismiss them and
 * post a notification. The harness has to settle after presenting and again after choosing, before
 * the outcome is read. The text tests compare whole lists of attributed runs, so a wrong line
 * break, font or colour fails like a wrong word.
 */
#include "look/make_alert.hpp"
#include "look/result_text.hpp"
#include "platform/testing/toolkit_harness.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quorvex {
namespace {

TEST(MakeAlert, HasTheCatalogueTextsAndExactlyOneOKDefaultAction) {
    for (const auto reason : {AlertReason::noNumber, AlertReason::overLimit,
                              AlertReason::emailFailed, static_cast<AlertReason>(8)}) {
        // The number is 2^64 - 59, so a text that prints it would show any cut to a signed or
        // narrower type.
        const auto alert = makeAlert(reason, 18446744073709551557ULL);
        const AlertText text = alertText(reason, 18446744073709551557ULL);
        EXPECT_EQ(alert->title(), text.title);
        EXPECT_EQ(alert->message(), text.message);
        EXPECT_EQ(alert->preferredStyle(), UIAlertControllerStyleAlert);
        // Asserted, not just expected, because the next lines index the first action.
        ASSERT_EQ(alert->actions().size(), 1u);
        EXPECT_EQ(alert->actions()[0]->title(), "OK");
        EXPECT_EQ(alert->actions()[0]->style(), UIAlertActionStyleDefault);
        EXPECT_EQ(alert->presentingViewController(), nullptr) << "built, not presented";
    }
}

TEST(MakeAlert, ChoosingOKClosesTheAlertThenPostsTryShowingKeyboardOnce) {
    ToolkitHarness harness;
    auto screen = std::make_shared<UIViewController>();
    harness.show(screen);
    const auto alert = makeAlert(AlertReason::noNumber, 0);
    screen->presentViewControllerAnimatedCompletion(alert, true, nullptr);
    ASSERT_TRUE(harness.settle());
    // Counted once the presentation has settled, so that only posts caused by choosing OK can make
    // the difference of one.
    const std::size_t before = harness.postedNotifications().size();

    ASSERT_TRUE(harness.chooseAlertAction("OK"));
    ASSERT_TRUE(harness.settle());
    const auto& posted = harness.postedNotifications();
    ASSERT_EQ(posted.size(), before + 1);
    EXPECT_EQ(posted.back().name, "tryShowingKeyboard");
    EXPECT_EQ(posted.back().object, nullptr);
    EXPECT_FALSE(posted.back().userInfo);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST(MakeAlert, TheKeyboardPostComesAfterTheAlertIsGone) {
    ToolkitHarness harness;
    auto screen = std::make_shared<UIViewController>();
    harness.show(screen);
    struct Observer : NSObject {
        std::shared_ptr<UIViewController> screen;
        std::vector<bool> presentedAtPost;
        void showKeyboard() {
            // Notes whether the alert was still up at the moment of the post.
            presentedAtPost.push_back(screen->presentedViewController() != nullptr);
        }
    };
    auto observer = std::make_shared<Observer>();
    observer->screen = screen;
    NSNotificationCenter::defaultCenter().addObserverSelectorNameObject(
        observer, &Observer::showKeyboard, std::string(kTryShowingKeyboard), nullptr);
    screen->presentViewControllerAnimatedCompletion(makeAlert(AlertReason::notNumeric, 0), true,
                                                    nullptr);
    ASSERT_TRUE(harness.settle());
    ASSERT_TRUE(harness.chooseAlertAction("OK"));
    ASSERT_TRUE(harness.settle());
    // One false entry proves two things: an empty list would mean no post, and {true} a post made
    // while the alert was still presented.
    EXPECT_EQ(observer->presentedAtPost, std::vector<bool>{false});
}

// An attribute passed as nullopt must be absent from the run, not merely equal to some default.
NSAttributedRun run(std::string text, std::optional<UIFont> font, std::optional<UIColor> color) {
    NSAttributedRun result;
    result.text = std::move(text);
    result.attributes.font = std::move(font);
    result.attributes.foregroundColor = std::move(color);
    return result;
}

const UIFont kBody = UIFont::preferredFontForTextStyle(UIFontTextStyleBody);
const UIFont kValue = UIFont::systemFontOfSizeWeight(32, UIFontWeightSemibold);

TEST(ResultText, ThePrime97OnTheCheckScreen) {
    const UIColor green = UIColor::systemGreenColor();
    NSMutableAttributedString label = makeResultText("Value:", "97", green);
    label.appendAttributedString(makeResultText("Prime:", "Yes", green));
    const std::vector<NSAttributedRun> expected{
        run("\n\nValue:\n", kBody, std::nullopt),
        run("97\n", kValue, green),
        run("\n\nPrime:\n", kBody, std::nullopt),
        run("Yes\n", kValue, green),
    };
    EXPECT_EQ(label.runs(), expected);
    // Of the three newlines after 97, the first ends the value's run and the other two open the
    // next heading.
    EXPECT_EQ(label.string(), "\n\nValue:\n97\n\n\nPrime:\nYes\n");
    EXPECT_EQ(kValue.pointSize(), 32);
    EXPECT_EQ(kValue.weight(), UIFontWeightSemibold);
}

TEST(ResultText, CompositeShowsValueNoAndFactor) {
    const UIColor green = UIColor::systemGreenColor();
    const std::vector<NSAttributedRun> expected{
        run("\n\nValue:\n", kBody, std::nullopt),  run("91\n", kValue, green),
        run("\n\nPrime:\n", kBody, std::nullopt),  run("No\n", kValue, green),
        run("\n\nFactor:\n", kBody, std::nullopt), run("7\n", kValue, green),
    };
    // 91 is 7 * 13, so 7 is a true factor.
    EXPECT_EQ(compositeResultText(91, 7, green).runs(), expected);
    // 2^64 - 1 is the largest 64-bit value and divisible by 3; run 1 is the number after its
    // heading.
    EXPECT_EQ(compositeResultText(18446744073709551615ULL, 3, green).runs()[1].text,
              "18446744073709551615\n");
}

} // namespace
} // namespace quorvex
