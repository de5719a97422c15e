/*
 * Brings a quick action at launch, a later one and a continued activity to one routine,
 * startRandomFromShortcut, which rebuilds the navigation stack. That routine works on the window
 * given through setWindow, so the window has to be set before a callback can open anything. The
 * type of the item or activity is not looked at.
 */
#include "app/app_delegate.hpp"

#include "look/theme.hpp"
#include "platform/dispatch_queue.hpp"
#include "platform/ui_navigation_controller.hpp"
#include "platform/ui_view.hpp"
#include "screens/input/random_view_controller.hpp"
#include "screens/results/main_interface_screen.hpp"

namespace quorvex {

namespace {

constexpr const char* kRandomScreen = "RandomViewController";

} // namespace

bool AppDelegate::applicationDidFinishLaunchingWithOptions(
    UIApplication& /*application*/, const std::optional<UIApplicationLaunchOptions>& options) {
    if (isScreenshotMode()) {
        // Queued, so animations go off when the main queue next runs, not inside this callback.
        DispatchQueue::main().asyncBlock([] { UIView::setAnimationsEnabled(false); });
    }
    if (!options) {
        return true;
    }
    // A launch that only continues an activity has options but no shortcut entry, so it leaves
    // here with true and opens nothing yet.
    const auto found = options->find(UIApplicationLaunchOptionsShortcutItemKey);
    if (found == options->end()) {
        return true;
    }
    auto item = std::dynamic_pointer_cast<UIApplicationShortcutItem>(found->second);
    if (!item) {
        return true;
    }
    launchedShortcutItem = std::move(item);
    startRandomFromShortcut();
    return false;
}

void AppDelegate::applicationPerformActionForShortcutItemCompletionHandler(
    UIApplication& /*application*/, const std::shared_ptr<UIApplicationShortcutItem>& /*item*/,
    std::function<void(bool)> /*completionHandler*/) {
    startRandomFromShortcut();
}

bool AppDelegate::applicationContinueUserActivityRestorationHandler(
    UIApplication& /*application*/, const std::shared_ptr<NSUserActivity>& /*activity*/,
    std::function<void(const std::vector<std::shared_ptr<NSObject>>&)> /*restorationHandler*/) {
    return startRandomFromShortcut();
}

bool AppDelegate::startRandomFromShortcut() {
    if (!window_) {
        return false;
    }
    const auto navigation =
        std::dynamic_pointer_cast<UINavigationController>(window_->rootViewController());
    if (!navigation) {
        return false;
    }
    // Popping first keeps repeated shortcuts from piling up screens: menu, list, result becomes
    // menu, then menu and the new random screen.
    navigation->popToRootViewControllerAnimated(false);
    const auto random = instantiateFromMainInterface<RandomViewController>(kRandomScreen);
    if (!random) {
        return false;
    }
    navigation->pushViewControllerAnimated(random, false);
    // The search starts only once the screen is on the stack.
    random->randomizeFromShortcut();
    return true;
}

} // namespace quorvex
