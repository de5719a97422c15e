#pragma once

#include "platform/ui_application.hpp"
#include "platform/ui_responder.hpp"
#include "platform/ui_window.hpp"

#include <memory>
#include <optional>

namespace quorvex {

// The application's delegate. The toolkit gives it the window of the interface file "Main"
// (a navigation controller with the main menu at its root), then tells it that launching has
// finished.
class AppDelegate : public UIResponder, public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> window() const override { return window_; }
    void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }

    // Switches screenshot mode on when asked by the launch arguments.
    bool applicationDidFinishLaunchingWithOptions(
        UIApplication& application,
        const std::optional<UIApplicationLaunchOptions>& options) override;

private:
    std::shared_ptr<UIWindow> window_;
};

} // namespace quorvex
