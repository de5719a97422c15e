/*
 * Checks which life-cycle calls screens get, and in what order, when they are shown, pushed,
 * popped, presented and dismissed. The screens of a test write into one log, so the order between
 * different screens can be compared as well as the calls themselves. A test makes the change,
 * checks the links between controllers that change at once, settles the harness so that the
 * remaining calls arrive, and then compares the log. The log is usually cleared after the setup,
 * so that it holds just the calls of the step being tested.
 */
#include "platform/testing/programmer_errors.hpp"
#include "platform/testing/toolkit_harness.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quorvex {
namespace {

using Log = std::vector<std::string>;

// A screen that writes its life-cycle calls into a shared log.
class LoggingScreen : public UIViewController {
public:
    LoggingScreen(std::string name, std::shared_ptr<Log> log)
        : name_(std::move(name)), log_(std::move(log)) {}

    void viewDidLoad() override { record("viewDidLoad"); }
    void viewWillAppear(bool animated) override { record("viewWillAppear", animated); }
    void viewDidAppear(bool animated) override { record("viewDidAppear", animated); }
    void viewWillDisappear(bool animated) override { record("viewWillDisappear", animated); }
    void viewDidDisappear(bool animated) override { record("viewDidDisappear", animated); }
    void viewDidLayoutSubviews() override { record("viewDidLayoutSubviews"); }

private:
    // The screen's name goes in front, as in "menu.viewDidLoad", to tell the screens apart in the
    // common log.
    void record(const std::string& call) { log_->push_back(name_ + "." + call); }
    void record(const std::string& call, bool animated) {
        // An unanimated call gets no suffix: "menu.viewWillAppear" means animated was false, and
        // "(animated)" marks true. A wrong flag therefore makes a comparison fail.
        log_->push_back(name_ + "." + call + (animated ? "(animated)" : ""));
    }

    std::string name_;
    std::shared_ptr<Log> log_;
};

// Holds the harness and the log that every screen made by screen() writes to. Each test gets a new
// fixture from GoogleTest and so starts with an empty log.
class LifeCycle : public ::testing::Test {
protected:
    std::shared_ptr<LoggingScreen> screen(const std::string& name) {
        return std::make_shared<LoggingScreen>(name, log);
    }
    // The log without layout passes, whose number depends on how changes were batched.
    Log withoutLayout() const {
        Log kept;
        for (const auto& entry : *log) {
            if (entry.find("viewDidLayoutSubviews") == std::string::npos) {
                kept.push_back(entry);
            }
        }
        return kept;
    }
    // Returns the entries without layout passes but clears the whole log, layout passes included,
    // so the next comparison sees just what came later.
    Log takeLog() {
        Log taken = withoutLayout();
        log->clear();
        return taken;
    }

    ToolkitHarness harness;
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

TEST_F(LifeCycle, FirstAppearanceLoadsOnceThenLaysOutBeforeDidAppear) {
    auto menu = screen("menu");
    harness.show(std::make_shared<UINavigationController>(menu));
    const Log expected{"menu.viewDidLoad", "menu.viewWillAppear", "menu.viewDidLayoutSubviews",
                       "menu.viewDidAppear"};
    // Compares the raw log, since the place of the layout pass between the two appearance calls is
    // the point here.
    EXPECT_EQ(*log, expected);
}

TEST_F(LifeCycle, PushAndPopCallTheDocumentedOrder) {
    auto menu = screen("menu");
    auto check = screen("check");
    auto navigation = std::make_shared<UINavigationController>(menu);
    harness.show(navigation);
    log->clear();

    navigation->pushViewControllerAnimated(check, true);
    // The stack and the link back to the navigation controller are already right before settling;
    // the log is compared after it.
    EXPECT_EQ(navigation->topViewController(), check);
    EXPECT_EQ(check->navigationController(), navigation);
    ASSERT_TRUE(harness.settle());
    // The new screen's view is loaded before the old one hears that it will disappear. After that
    // the calls alternate: both "will" calls, then both "did" calls, the leaving screen first each
    // time.
    EXPECT_EQ(takeLog(), (Log{"check.viewDidLoad", "menu.viewWillDisappear(animated)",
                              "check.viewWillAppear(animated)", "menu.viewDidDisappear(animated)",
                              "check.viewDidAppear(animated)"}));

    EXPECT_EQ(navigation->popViewControllerAnimated(false), check);
    EXPECT_EQ(check->navigationController(), nullptr);
    ASSERT_TRUE(harness.settle());
    // The pop was not animated, so the entries have no suffix, and menu was loaded long ago, so no
    // viewDidLoad appears.
    EXPECT_EQ(takeLog(), (Log{"check.viewWillDisappear", "menu.viewWillAppear",
                              "check.viewDidDisappear", "menu.viewDidAppear"}));

    // Back on screen: appearance again, but the view is not loaded a second time.
    navigation->pushViewControllerAnimated(check, false);
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(takeLog(), (Log{"menu.viewWillDisappear", "check.viewWillAppear",
                              "menu.viewDidDisappear", "check.viewDidAppear"}));
}

TEST_F(LifeCycle, PopToRootTellsOnlyTheVisibleScreens) {
    auto menu = screen("menu");
    auto navigation = std::make_shared<UINavigationController>(menu);
    harness.show(navigation);
    navigation->pushViewControllerAnimated(screen("a"), false);
    navigation->pushViewControllerAnimated(screen("b"), false);
    ASSERT_TRUE(harness.settle());
    log->clear();

    // Returns the screens taken off the stack, here "a" and "b". Since "b" covered "a", "a" was
    // not visible and must not appear in the log.
    const auto popped = navigation->popToRootViewControllerAnimated(false);
    EXPECT_EQ(popped.size(), 2u);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(takeLog(), (Log{"b.viewWillDisappear", "menu.viewWillAppear", "b.viewDidDisappear",
                              "menu.viewDidAppear"}));
    // The root is the last screen left and cannot be popped; the call returns null.
    EXPECT_EQ(navigation->popViewControllerAnimated(false), nullptr);
}

TEST_F(LifeCycle, EmptyingAVisibleStackOnlyTellsTheOldTop) {
    auto menu = screen("menu");
    auto navigation = std::make_shared<UINavigationController>(menu);
    harness.show(navigation);
    log->clear();

    // An empty list is allowed and leaves no top screen. Nothing takes the old one's place, so
    // just its two disappearance calls follow.
    navigation->setViewControllersAnimated({}, false);
    EXPECT_EQ(navigation->topViewController(), nullptr);
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(takeLog(), (Log{"menu.viewWillDisappear", "menu.viewDidDisappear"}));
}

TEST_F(LifeCycle, PresentAndDismissLeaveASheetPresenterAlone) {
    auto input = screen("input");
    auto result = screen("result");
    harness.show(std::make_shared<UINavigationController>(input));
    log->clear();

    bool presented = false;
    input->presentViewControllerAnimatedCompletion(result, true, [&] { presented = true; });
    // The link to the presented screen is set at once, while the completion has to wait until the
    // harness settles.
    EXPECT_EQ(input->presentedViewController(), result);
    EXPECT_FALSE(presented);
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(presented);
    // The presenter stays visible behind the sheet, so "input" has no entry here, nor after the
    // dismissal.
    EXPECT_EQ(takeLog(), (Log{"result.viewDidLoad", "result.viewWillAppear(animated)",
                              "result.viewDidAppear(animated)"}));
    EXPECT_TRUE(result->wasPresentedAnimated());

    EXPECT_FALSE(result->wasDismissedAnimated());

    result->dismissViewControllerAnimatedCompletion(true, nullptr);
    // The presenter's link is cleared as soon as dismissal is asked for, before the calls are
    // checked.
    EXPECT_EQ(input->presentedViewController(), nullptr);
    EXPECT_TRUE(result->wasDismissedAnimated());
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(takeLog(),
              (Log{"result.viewWillDisappear(animated)", "result.viewDidDisappear(animated)"}));
}

TEST_F(LifeCycle, FullScreenPresentationHidesAndRestoresThePresenter) {
    auto input = screen("input");
    auto result = screen("result");
    // This style covers the presenter completely, which is why "input" now gets disappearance
    // calls, unlike with the sheet above.
    result->setModalPresentationStyle(UIModalPresentationFullScreen);
    harness.show(input);
    log->clear();

    input->presentViewControllerAnimatedCompletion(result, false, nullptr);
    ASSERT_TRUE(harness.settle());
    // Unlike a push, the presenter hears that it will disappear before the new screen's view is
    // loaded.
    EXPECT_EQ(takeLog(),
              (Log{"input.viewWillDisappear", "result.viewDidLoad", "result.viewWillAppear",
                   "input.viewDidDisappear", "result.viewDidAppear"}));
    // Here the presenter is asked to dismiss, not the presented screen; either way it is the
    // presented one that closes.
    input->dismissViewControllerAnimatedCompletion(false, nullptr);
    EXPECT_FALSE(result->wasDismissedAnimated());
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(takeLog(), (Log{"result.viewWillDisappear", "input.viewWillAppear",
                              "result.viewDidDisappear", "input.viewDidAppear"}));
}

TEST_F(LifeCycle, DismissalCompletionRunsAfterTheScreenIsGone) {
    auto input = screen("input");
    auto result = screen("result");
    harness.show(std::make_shared<UINavigationController>(input));
    input->presentViewControllerAnimatedCompletion(result, true, nullptr);
    ASSERT_TRUE(harness.settle());
    log->clear();

    std::vector<std::string> seen;
    result->dismissViewControllerAnimatedCompletion(true, [&] {
        // Takes the last entry at the moment the completion runs, which proves that
        // viewDidDisappear came before it.
        seen.push_back(log->empty() ? "nothing logged" : log->back());
        seen.push_back(input->presentedViewController() ? "still presented" : "gone");
    });
    EXPECT_TRUE(seen.empty());
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(seen, (std::vector<std::string>{"result.viewDidDisappear(animated)", "gone"}));
}

TEST_F(LifeCycle, DismissingWithNothingPresentedCompletesAtOnce) {
    auto input = screen("input");
    harness.show(std::make_shared<UINavigationController>(input));
    bool completed = false;
    input->dismissViewControllerAnimatedCompletion(false, [&] { completed = true; });
    // There is no settle in between: with nothing to close, the completion runs before the call
    // returns.
    EXPECT_TRUE(completed);
}

TEST_F(LifeCycle, DismissingAChainClosesEveryScreenAbove) {
    auto input = screen("input");
    auto result = screen("result");
    auto alert = screen("alert");
    harness.show(input);
    input->presentViewControllerAnimatedCompletion(result, false, nullptr);
    // The alert is presented by the result screen before the first presentation has settled, which
    // gives the chain input, result, alert.
    result->presentViewControllerAnimatedCompletion(alert, false, nullptr);
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(harness.topmostViewController(), alert);
    log->clear();

    input->dismissViewControllerAnimatedCompletion(false, nullptr);
    EXPECT_EQ(harness.topmostViewController(), input);
    ASSERT_TRUE(harness.settle());
    // The topmost screen leads in both rounds: "will" for alert and result, then "did" for both.
    // The screen asked to dismiss remains and gets no calls.
    EXPECT_EQ(takeLog(), (Log{"alert.viewWillDisappear", "result.viewWillDisappear",
                              "alert.viewDidDisappear", "result.viewDidDisappear"}));
}

TEST_F(LifeCycle, AScreenInsideANavigationControllerPresentsFromIt) {
    auto input = screen("input");
    auto result = screen("result");
    auto navigation = std::make_shared<UINavigationController>(input);
    harness.show(navigation);

    input->presentViewControllerAnimatedCompletion(result, true, nullptr);
    // The request is carried out by the navigation controller that contains the screen, so that is
    // the presenter on record. The inner screen reports the same presented screen.
    EXPECT_EQ(result->presentingViewController(), navigation);
    EXPECT_EQ(navigation->presentedViewController(), result);
    EXPECT_EQ(input->presentedViewController(), result);
    // A second presentation while one is shown is refused.
    EXPECT_PROGRAMMER_ERROR(
        input->presentViewControllerAnimatedCompletion(screen("other"), true, nullptr),
        "presentation refused");
    // The refused attempt must leave the first presentation in place.
    EXPECT_EQ(input->presentedViewController(), result);
    ASSERT_TRUE(harness.settle());

    // Asking the screen underneath to dismiss closes what its navigation controller shows.
    input->dismissViewControllerAnimatedCompletion(false, nullptr);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(LifeCycle, LayoutPassesReachEveryScreenInView) {
    auto input = screen("input");
    auto result = screen("result");
    auto window = harness.show(std::make_shared<UINavigationController>(input));
    input->presentViewControllerAnimatedCompletion(result, false, nullptr);
    ASSERT_TRUE(harness.settle());
    log->clear();

    // Marking the window is enough: the pass goes down to the screen in the navigation controller
    // and to the one presented over it.
    window->setNeedsLayout();
    ASSERT_TRUE(harness.settle());
    // The raw log is compared, as takeLog would filter out these very entries. One request gives
    // each screen exactly one pass, with the presenter first.
    EXPECT_EQ(*log, (Log{"input.viewDidLayoutSubviews", "result.viewDidLayoutSubviews"}));
}

} // namespace
} // namespace quorvex
