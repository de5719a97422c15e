/*
 * Checks the ways into a random search that skip the menu: a quick action at launch or while
 * running, a continued activity, and command-line arguments. The delegate tests launch an
 * AppDelegate straight through ToolkitHarness, ShortcutArgumentsTest goes through the program
 * entry, and LaunchArgumentsTest calls the parser without launching anything. Where a search
 * should start, expectRandomStartedFromShortcut checks the navigation stack and then keeps the
 * harness running until the result is presented.
 */
#include "app/app_delegate.hpp"
#include "app/launch_arguments.hpp"
#include "app/main_interface.hpp"
#include "app_fixture.hpp"
#include "screens/input/check_view_controller.hpp"
#include "screens/input/random_view_controller.hpp"
#include "screens/results/random_results_view_controller.hpp"

#include <string>
#include <vector>

namespace quorvex::testing {
namespace {

// Whether the navigation stack is the menu with a random screen on top, searching from a
// shortcut: a wheel row of 1 to 10 digits, pushed and then its result presented without
// animation.
void expectRandomStartedFromShortcut(ToolkitHarness& harness,
                                     const std::shared_ptr<UINavigationController>& navigation) {
    // Exactly two screens: whatever was open above the menu has to be gone, not covered by the
    // random screen.
    ASSERT_EQ(navigation->viewControllers().size(), 2U);
    EXPECT_TRUE(std::dynamic_pointer_cast<MainMenuTableViewController>(
        navigation->viewControllers().front()));
    const auto random =
        std::dynamic_pointer_cast<RandomViewController>(navigation->topViewController());
    ASSERT_TRUE(random);
    EXPECT_EQ(navigation->lastTransitionAnimated(), false);
    // The search ends some time after the push, so the harness runs until a result is up. Waiting
    // for this class, not for just any presented screen, allows an older result of another kind to
    // be showing still.
    ASSERT_TRUE(harness.runUntil([&] {
        return std::dynamic_pointer_cast<RandomResultsViewController>(
                   navigation->presentedViewController()) != nullptr;
    }));
    const auto result = std::dynamic_pointer_cast<RandomResultsViewController>(
        navigation->presentedViewController());
    EXPECT_FALSE(result->wasPresentedAnimated());
    const NSInteger row = random->myPickerView.lock()->selectedRowInComponent(0);
    EXPECT_GE(row, 0);
    EXPECT_LE(row, 9);
    // Row 0 asks for one digit and row 9 for ten, so for row 3 the number has to print as 4
    // characters, as 1009 does.
    EXPECT_EQ(std::to_string(result->myNumber.value_or(0)).size(),
              static_cast<std::size_t>(row + 1));
}

// The delegate launched by the toolkit, with "Main" registered as the program registers it.
class AppDelegateLaunchTest : public ::testing::Test {
protected:
    bool launch(std::optional<UIApplicationLaunchOptions> options) {
        registerMainInterface();
        const bool answer = harness.launch(delegate, {}, std::move(options));
        // Read once, after the launch. A test that later swaps the window's root still finds the
        // first navigation controller here.
        navigation = harness.navigationController();
        return answer;
    }

    // A plain launch, then Check opened from the menu.
    std::shared_ptr<CheckViewController> openCheck() {
        // Null also comes back when the screen on top turns out not to be Check, so callers assert
        // the result before they use it.
        if (!launch(std::nullopt)) {
            return nullptr;
        }
        const auto menu =
            std::dynamic_pointer_cast<MainMenuTableViewController>(navigation->topViewController());
        // Row 0 is the Check row. Settling lets the push finish before the top screen is read.
        harness.selectRow(*menu->myTableView, 0);
        harness.settle();
        return std::dynamic_pointer_cast<CheckViewController>(navigation->topViewController());
    }

    ToolkitHarness harness;
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(AppDelegateLaunchTest, AColdLaunchFromAnyQuickActionOpensRandomAndAnswersNo) {
    // The second type is arbitrary, which shows that the item's type does not decide whether the
    // random screen opens.
    for (const std::string type : {"example.quorvex.Quorvex.createRandomPrime", "anything"}) {
        SCOPED_TRACE(type);
        // The harness and delegate here hide the fixture's members of the same names, so that each
        // type gets a launch of its own and the second pass does not inherit the random screen of
        // the first.
        ToolkitHarness harness;
        const auto delegate = std::make_shared<AppDelegate>();
        const auto item = std::make_shared<UIApplicationShortcutItem>(type, "Title");
        registerMainInterface();
        // False is the answer by which a UIKit delegate says it has dealt with the shortcut item
        // itself, so the system does not deliver the item a second time.
        EXPECT_FALSE(harness.launch(
            delegate, {},
            UIApplicationLaunchOptions{{UIApplicationLaunchOptionsShortcutItemKey, item}}));
        EXPECT_EQ(delegate->launchedShortcutItem, item);
        expectRandomStartedFromShortcut(harness, harness.navigationController());
    }
}

// Launch options that hold no quick action.
class PlainLaunchTest
    : public AppDelegateLaunchTest,
      public ::testing::WithParamInterface<std::optional<UIApplicationLaunchOptions>> {};

// The counterpart of the cold launch from a quick action: with no shortcut item to handle, the
// answer is true, nothing is stored and the menu stays alone on the stack. The third option set
// has the right key but a user activity as its value, which must count as no item.
TEST_P(PlainLaunchTest, AnswersYesAndShowsOnlyTheMenu) {
    EXPECT_TRUE(launch(GetParam()));
    ASSERT_TRUE(harness.settle());
    EXPECT_FALSE(delegate->launchedShortcutItem);
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
    EXPECT_FALSE(navigation->presentedViewController());
}

INSTANTIATE_TEST_SUITE_P(Options, PlainLaunchTest,
                         ::testing::Values(std::nullopt, UIApplicationLaunchOptions{},
                                           // A value of another kind under the quick-action key.
                                           UIApplicationLaunchOptions{
                                               {UIApplicationLaunchOptionsShortcutItemKey,
                                                std::make_shared<NSUserActivity>("type")}}));

TEST_F(AppDelegateLaunchTest, AQuickActionWhileAFeatureIsOpenReturnsToTheMenuFirst) {
    ASSERT_TRUE(openCheck());

    // Check is the second screen at this point. The helper's count of two with a random screen on
    // top therefore proves that Check was popped, since a plain push would have made three.
    UIApplication::sharedApplication().performShortcutItem(
        std::make_shared<UIApplicationShortcutItem>("any", "Any"));
    expectRandomStartedFromShortcut(harness, navigation);
    // Unlike a launch from a quick action, one performed while the application runs leaves the
    // stored item null.
    EXPECT_FALSE(delegate->launchedShortcutItem);
}

TEST_F(AppDelegateLaunchTest, AQuickActionOverAPresentedResultReplacesItWithTheRandomOne) {
    const auto check = openCheck();
    ASSERT_TRUE(check);
    ASSERT_TRUE(harness.typeText(*check->myTextField.lock(), "91"));
    ASSERT_TRUE(harness.pressReturn(*check->myTextField.lock()));
    // The verdict is presented some time after the key press. It has to be up before the quick
    // action, or there would be nothing to replace.
    ASSERT_TRUE(harness.runUntil([&] { return navigation->presentedViewController() != nullptr; }));
    const auto checkResult = navigation->presentedViewController();

    UIApplication::sharedApplication().performShortcutItem(
        std::make_shared<UIApplicationShortcutItem>("any", "Any"));
    // The delegate leaves the presented result; the random screen replaces it with its own.
    EXPECT_EQ(navigation->presentedViewController(), checkResult);
    expectRandomStartedFromShortcut(harness, navigation);
    // With no presenting controller left, the old verdict has really been dismissed and is not
    // waiting underneath the new result.
    EXPECT_FALSE(checkResult->presentingViewController());
    // A result stacked on top of the old one would add a further layer.
    EXPECT_EQ(harness.window()->presentationLayers().size(), 2U);
}

TEST_F(AppDelegateLaunchTest, ASecondStartReplacesTheRandomScreen) {
    ASSERT_TRUE(launch(std::nullopt));
    ASSERT_TRUE(delegate->startRandomFromShortcut());
    // Keeping shared pointers to the first screen and its result holds both objects in memory. A
    // new object can then never reuse their addresses, so the inequality checks below do compare
    // different objects.
    const auto first = navigation->topViewController();
    // Runs the first search to its end, so that its result is already presented when the second
    // start comes.
    ASSERT_TRUE(harness.finishSerialWork());
    const auto firstResult = navigation->presentedViewController();
    ASSERT_TRUE(delegate->startRandomFromShortcut());
    EXPECT_NE(navigation->topViewController(), first);
    // The earlier result stays until the new one replaces it.
    EXPECT_EQ(navigation->presentedViewController(), firstResult);
    ASSERT_TRUE(harness.finishSerialWork());
    // The swap happens once the second search is done, not when it starts.
    EXPECT_NE(navigation->presentedViewController(), firstResult);
    expectRandomStartedFromShortcut(harness, navigation);
}

TEST_F(AppDelegateLaunchTest, ContinuingAnyActivityOpensRandomAndAnswersYes) {
    ASSERT_TRUE(launch(std::nullopt));
    // A continued activity needs no stored item: the answer is true and the same random search
    // starts as from a quick action.
    EXPECT_TRUE(
        UIApplication::sharedApplication().continueUserActivity(makeRandomShortcutActivity()));
    expectRandomStartedFromShortcut(harness, navigation);
}

TEST_F(AppDelegateLaunchTest, WithoutANavigationRootNothingOpens) {
    ASSERT_TRUE(launch(std::nullopt));
    const auto plain = std::make_shared<UIViewController>();
    // With a plain controller as root there is no navigation stack to push onto, so the activity
    // is turned down.
    delegate->window()->setRootViewController(plain);
    EXPECT_FALSE(
        UIApplication::sharedApplication().continueUserActivity(makeRandomShortcutActivity()));
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(delegate->window()->rootViewController(), plain);
    EXPECT_FALSE(plain->presentedViewController());
    // Refusing must also leave no search behind; one that was queued would run on with no screen
    // to show its result.
    EXPECT_EQ(DispatchQueue::unfinishedSerialWork(), 0U);

    // A missing window is refused in the same way as a root of the wrong kind, with false and no
    // crash.
    delegate->setWindow(nullptr);
    EXPECT_FALSE(delegate->startRandomFromShortcut());
}

// Launch arguments given to the program entry, and whether animations stay on.
struct ShortcutLaunch {
    std::vector<std::string> arguments;
    // False in the cases whose arguments include --quorvexScreenshots, which switches animations
    // off.
    bool animationsOn;
};

class ShortcutArgumentsTest : public LaunchedAppTest,
                              public ::testing::WithParamInterface<ShortcutLaunch> {};

TEST_P(ShortcutArgumentsTest, StartARandomPrimeOfOneToTenDigits) {
    launch(GetParam().arguments);
    expectRandomStartedFromShortcut(harness, navigation);
    // Read after launch has settled, because the delegate queues the animation switch on the main
    // queue and does not apply it at once.
    EXPECT_EQ(UIView::areAnimationsEnabled(), GetParam().animationsOn);
}

// Covers both spellings, a separate word and the = form, with the screenshot flag before or after.
// The types x and y show that the start does not depend on a known type.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ShortcutArgumentsTest,
    ::testing::Values(
        ShortcutLaunch{{"quorvex", "--quick-action", "createRandomPrime"}, true},
        ShortcutLaunch{{"quorvex", "--quick-action=x", "--quorvexScreenshots"}, false},
        ShortcutLaunch{
            {"quorvex", "--continue-activity", "example.quorvex.Quorvex.makeRandomShortcut"}, true},
        ShortcutLaunch{{"quorvex", "--quorvexScreenshots", "--continue-activity=y"}, false}));

TEST_F(LaunchedAppTest, AQuickActionLaunchIsStoredByTheDelegate) {
    launch({"quorvex", "--quick-action", "createRandomPrime"});
    // The item made from the command line takes the same route as one from the toolkit, and its
    // type arrives word for word.
    ASSERT_TRUE(launched.delegate->launchedShortcutItem);
    EXPECT_EQ(launched.delegate->launchedShortcutItem->type(), "createRandomPrime");
}

// A command line and what the launch arguments make of it.
struct ArgumentCase {
    std::vector<std::string> arguments;
    // Goes by the first word after the program name in these cases. It can be true while error is
    // set: --quick-action without a type is an application launch, but a faulty one.
    bool isApplication;
    bool screenshots;
    std::optional<std::string> quickAction;
    std::optional<std::string> activity;
    std::string error;
};

class LaunchArgumentsTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(LaunchArgumentsTest, Parse) {
    const ArgumentCase& expected = GetParam();
    EXPECT_EQ(isApplicationLaunch(expected.arguments), expected.isApplication);
    const LaunchArguments launch = parseLaunchArguments(expected.arguments);
    EXPECT_EQ(launch.error, expected.error);
    // After an error the other values are not compared, so the false and {} in the error cases are
    // mere fillers. The case that gives --quick-action twice, for instance, says nothing about
    // which type is kept.
    if (expected.error.empty()) {
        EXPECT_EQ(launch.screenshots, expected.screenshots);
        EXPECT_EQ(launch.quickActionType, expected.quickAction);
        EXPECT_EQ(launch.activityType, expected.activity);
    }
}

// Begins with the closing quote of the rejected word, so that "unexpected argument 'check" +
// kUnexpected reads as one message.
const std::string kUnexpected =
    "': the application takes --quick-action TYPE, --continue-activity TYPE and "
    "--quorvexScreenshots; commands are listed by `quorvex --help`";

// An option takes the next word as its type even if that word starts with dashes, as --x does,
// while an empty type after = counts as missing. Names must match in full: --quick-actions is not
// taken for --quick-action.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, LaunchArgumentsTest,
    ::testing::Values(
        ArgumentCase{{"quorvex"}, true, false, {}, {}, ""},
        ArgumentCase{{"quorvex", "--quorvexScreenshots"}, true, true, {}, {}, ""},
        ArgumentCase{{"quorvex", "--quick-action", "a b"}, true, false, "a b", {}, ""},
        ArgumentCase{
            {"quorvex", "--quick-action=t", "--quorvexScreenshots"}, true, true, "t", {}, ""},
        ArgumentCase{{"quorvex", "--continue-activity", "--x"}, true, false, {}, "--x", ""},
        ArgumentCase{
            {"quorvex", "--quick-action"}, true, false, {}, {}, "--quick-action needs a TYPE"},
        ArgumentCase{{"quorvex", "--continue-activity="},
                     true,
                     false,
                     {},
                     {},
                     "--continue-activity needs a TYPE"},
        ArgumentCase{{"quorvex", "--quick-action", "a", "--quick-action=b"},
                     true,
                     false,
                     {},
                     {},
                     "--quick-action is given twice"},
        ArgumentCase{{"quorvex", "--quick-action", "a", "--continue-activity", "b"},
                     true,
                     false,
                     {},
                     {},
                     "--quick-action and --continue-activity start the application in two ways; "
                     "give one"},
        ArgumentCase{{"quorvex", "--quorvexScreenshots", "check"},
                     true,
                     false,
                     {},
                     {},
                     "unexpected argument 'check" + kUnexpected},
        ArgumentCase{{"quorvex", "--quick-actions", "a"},
                     false,
                     false,
                     {},
                     {},
                     "unexpected argument '--quick-actions" + kUnexpected},
        ArgumentCase{{"quorvex", "check", "--quick-action", "a"},
                     false,
                     false,
                     {},
                     {},
                     "unexpected argument 'check" + kUnexpected}));

} // namespace
} // namespace quorvex::testing
