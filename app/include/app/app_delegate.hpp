#pragma once

#include "platform/ui_application.hpp"
#include "platform/ui_responder.hpp"
#include "platform/ui_window.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvex {

// The application's delegate. The toolkit gives it the window of the interface file "Main"
// (a navigation controller with the main menu at its root), then tells it that launching has
// finished. A launch from a quick action, a later quick action and a continued activity all
// lead to the same place: the menu with a fresh random screen on top, searching a prime of
// 1 to 10 digits.
class AppDelegate : public UIResponder, public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }

    // The quick action that launched the application; kept, never read again.
    std::shared_ptr<UIApplicationShortcutItem> launchedShortcutItem;

    // Switches screenshot mode on when asked by the launch arguments. A launch from a quick
    // action opens the random screen and answers no, so the item is not delivered again.
    bool applicationDidFinishLaunchingWithOptions(
        UIApplication& application,
        const std::optional<UIApplicationLaunchOptions>& options) override;
    // Every quick action opens the random screen.
    void applicationPerformActionForShortcutItemCompletionHandler(
        UIApplication& application, const std::shared_ptr<UIApplicationShortcutItem>& item,
        std::function<void(bool)> completionHandler) override;
    // Every activity opens the random screen; answers whether it did.
    bool applicationContinueUserActivityRestorationHandler(
        UIApplication& application, const std::shared_ptr<NSUserActivity>& activity,
        std::function<void(const std::vector<std::shared_ptr<NSObject>>&)> restorationHandler)
        override;

    // Resets the navigation stack to the menu, pushes a new random screen and starts it with a
    // random digit count. No when there is no window or its root is not a navigation
    // controller; screens presented at that moment stay.
    bool startRandomFromShortcut();

private:
    std::shared_ptr<UIWindow> window_;
};

} // namespace quorvex
