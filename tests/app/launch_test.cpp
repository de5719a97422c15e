/*
 * Checks what a launch leaves behind: the window and its root, the bundle information, the
 * installed services and the animation setting. Most tests launch through the fixture; the
 * delegate and applicationMain are also called directly, to show the order in which things happen.
 */
#include "app/main_interface.hpp"
#include "app_fixture.hpp"
#include "look/app_settings.hpp"
#include "quorvex/version.hpp"

namespace quorvex::testing {
namespace {

TEST_F(LaunchedAppTest, OpensOnTheMenuInsideTheNavigationController) {
    launch();
    ASSERT_TRUE(launched.window);
    EXPECT_TRUE(launched.window->isKeyWindow());
    EXPECT_EQ(launched.window, launched.delegate->window());
    EXPECT_EQ(launched.window->rootViewController(), navigation);
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
    EXPECT_EQ(UIApplication::sharedApplication().delegate(), launched.delegate);
    EXPECT_TRUE(UIView::areAnimationsEnabled());
}

TEST_F(LaunchedAppTest, FillsTheInformationDictionary) {
    launch();
    const auto version =
        NSBundle::mainBundle().objectForInfoDictionaryKey(std::string(kBundleShortVersionKey));
    ASSERT_TRUE(version);
    EXPECT_EQ(std::get<std::string>(*version), kVersion);
    EXPECT_EQ(NSBundle::mainBundle().bundleIdentifier(), std::string(kBundleIdentifier));
}

TEST_F(LaunchedAppTest, InstallsTheGivenServices) {
    launch();
    UIApplication::sharedApplication().setIdleTimerDisabled(true);
    EXPECT_EQ(harness.services().displaySleep->history, (std::vector<bool>{true}));
}

TEST_F(LaunchedAppTest, ScreenshotModeSwitchesAnimationsOff) {
    // The flag is found behind an argument the application does not know.
    launch({"quorvex", "--other", "--quorvexScreenshots"});
    EXPECT_FALSE(UIView::areAnimationsEnabled());
}

TEST_F(LaunchedAppTest, OnlyTheExactScreenshotArgumentCounts) {
    // Neither a longer word nor a single dash matches.
    launch({"quorvex", "--quorvexScreenshots2", "-quorvexScreenshots"});
    EXPECT_TRUE(UIView::areAnimationsEnabled());
}

TEST(AppDelegateTest, QueuesTheScreenshotSwitchOnTheMainQueue) {
    ToolkitHarness harness;
    // Set before the delegate is called, which gets no arguments passed in and takes them from the
    // process information.
    NSProcessInfo::processInfo().setArguments({"quorvex", "--quorvexScreenshots"});
    AppDelegate delegate;
    EXPECT_TRUE(
        delegate.applicationDidFinishLaunchingWithOptions(UIApplication::sharedApplication(), {}));
    // Still on here: the switch has only been queued, and settle is what turns the main queue and
    // applies it.
    EXPECT_TRUE(UIView::areAnimationsEnabled());
    ASSERT_TRUE(harness.settle());
    EXPECT_FALSE(UIView::areAnimationsEnabled());
}

TEST(ApplicationMainTest, LaunchesThenTurnsTheInstalledLoop) {
    ToolkitHarness harness;
    std::shared_ptr<UIWindow> windowSeenByLoop;
    // This loop returns at once, so applicationMain can return too. It notes the key window, which
    // proves that the launch was complete before the loop began.
    setApplicationMainLoop(
        [&] { windowSeenByLoop = UIApplication::sharedApplication().keyWindow(); });
    const int status = applicationMain({"quorvex"}, harness.services().asPlatformServices());
    // The loop refers to a local variable of this test, so it must not stay installed after the
    // test ends.
    setApplicationMainLoop({});
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(windowSeenByLoop);
    const auto navigation =
        std::dynamic_pointer_cast<UINavigationController>(windowSeenByLoop->rootViewController());
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(
        std::dynamic_pointer_cast<MainMenuTableViewController>(navigation->topViewController()));
}

TEST(AppSettingsTest, ReviewPageIsTheStorePageWithTheReviewQuery) {
    EXPECT_EQ(std::string(kReviewPageAddress),
              std::string(kStorePageAddress) + "?action=write-review");
}

} // namespace
} // namespace quorvex::testing
