#pragma once

#include "platform/ns_object.hpp"
#include "platform/ns_url.hpp"
#include "platform/ns_user_activity.hpp"
#include "platform/ui_responder.hpp"
#include "platform/ui_window.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

class UIApplication;

// A home-screen quick action.
class UIApplicationShortcutItem : public NSObject {
public:
    UIApplicationShortcutItem(std::string type, std::string localizedTitle,
                              std::optional<std::string> localizedSubtitle = std::nullopt,
                              std::optional<std::string> iconSymbolName = std::nullopt,
                              std::map<std::string, std::string> userInfo = {});
    const std::string& type() const { return type_; }
    const std::string& localizedTitle() const { return title_; }
    const std::optional<std::string>& localizedSubtitle() const { return subtitle_; }
    const std::optional<std::string>& iconSymbolName() const { return icon_; }
    const std::map<std::string, std::string>& userInfo() const { return userInfo_; }

private:
    std::string type_;
    std::string title_;
    std::optional<std::string> subtitle_;
    std::optional<std::string> icon_;
    std::map<std::string, std::string> userInfo_;
};

// Launch options: values of any kind under their keys.
using UIApplicationLaunchOptions = std::map<std::string, std::shared_ptr<NSObject>>;
// A UIApplicationShortcutItem: the quick action that launched the application.
inline const std::string UIApplicationLaunchOptionsShortcutItemKey =
    "UIApplicationLaunchOptionsShortcutItemKey";
// An NSUserActivity: the activity the application was launched to continue.
inline const std::string UIApplicationLaunchOptionsUserActivityKey =
    "UIApplicationLaunchOptionsUserActivityKey";
// Posted when the application is about to end, after the delegate heard of it: whatever
// works for a screen stops, as its screen goes with the process.
inline const std::string UIApplicationWillTerminateNotification =
    "UIApplicationWillTerminateNotification";

// What the application object asks of the application.
class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;
    // The window; the toolkit sets it at launch.
    virtual std::shared_ptr<UIWindow> window() const { return nullptr; }
    virtual void setWindow(std::shared_ptr<UIWindow> /*window*/) {}

    virtual bool applicationDidFinishLaunchingWithOptions(
        UIApplication& /*application*/,
        const std::optional<UIApplicationLaunchOptions>& /*options*/) {
        return true;
    }
    virtual void applicationPerformActionForShortcutItemCompletionHandler(
        UIApplication& /*application*/, const std::shared_ptr<UIApplicationShortcutItem>& /*item*/,
        std::function<void(bool)> /*completionHandler*/) {}
    virtual bool applicationContinueUserActivityRestorationHandler(
        UIApplication& /*application*/, const std::shared_ptr<NSUserActivity>& /*activity*/,
        std::function<void(const std::vector<std::shared_ptr<NSObject>>&)> /*restoration*/) {
        return false;
    }
    // The application is about to end (see UIApplication::terminate).
    virtual void applicationWillTerminate(UIApplication& /*application*/) {}
};

// The application object: one per process, made by the launch.
class UIApplication {
public:
    static UIApplication& sharedApplication();

    // Starts the application as the system would: records the launch arguments, sets the
    // delegate, makes the window with the initial screen of the "Main" interface file (when
    // registered) and gives it to the delegate, calls applicationDidFinishLaunchingWithOptions,
    // then shows the window. When the delegate answered true and the options hold a quick
    // action or a user activity, it is delivered too (performShortcutItem,
    // continueUserActivity). Answers the delegate's answer.
    bool launch(std::shared_ptr<UIApplicationDelegate> delegate, std::vector<std::string> arguments,
                std::optional<UIApplicationLaunchOptions> options = std::nullopt);

    std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_; }
    std::shared_ptr<UIWindow> keyWindow() const { return keyWindow_.lock(); }

    // Disabled: the display stays awake (display-sleep service).
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled);

    // Opens the address through the URL-opening service; the completion gets the outcome.
    void openURLOptionsCompletionHandler(const NSURL& url,
                                         const std::map<std::string, std::string>& options,
                                         std::function<void(bool)> completion);

    // What the system delivers while the application runs.
    void performShortcutItem(const std::shared_ptr<UIApplicationShortcutItem>& item);
    bool continueUserActivity(const std::shared_ptr<NSUserActivity>& activity);
    // What the system does when the application ends (the user quit it, its window closed, its
    // terminal went away): the delegate's applicationWillTerminate, then
    // UIApplicationWillTerminateNotification. Once per launch.
    void terminate();

private:
    UIApplication() = default;
    friend class UIWindow;
    friend void resetApplication();

    std::shared_ptr<UIApplicationDelegate> delegate_;
    std::weak_ptr<UIWindow> keyWindow_;
    bool idleTimerDisabled_ = false;
    bool terminating_ = false;
};

// The program's entry into the toolkit: launches with a delegate made by `makeDelegate` and
// the launch options the system hands over (a quick action, an activity to continue), then
// turns the main run loop until it is stopped. A front end that drives the loop itself
// installs its own loop first (setApplicationMainLoop). Answers 0 when the loop returns.
int UIApplicationMain(std::vector<std::string> arguments,
                      const std::function<std::shared_ptr<UIApplicationDelegate>()>& makeDelegate,
                      std::optional<UIApplicationLaunchOptions> options = std::nullopt);
void setApplicationMainLoop(std::function<void()> loop);

} // namespace quorvex
