/*
 * Carries the application through launch, incoming actions and termination, passing each step to
 * the delegate. UIApplicationMain() makes the delegate, launches the shared application and then
 * runs either an installed main loop or the run loop's own. Launching loads the main storyboard,
 * lets the delegate set itself up and only then shows the window. The shared application and the
 * installed loop last as long as the process, so resetApplication() has to clear both.
 */
#include "platform/ui_application.hpp"

#include "platform/dispatch_queue.hpp"
#include "platform/ns_notification_center.hpp"
#include "platform/ns_process_info.hpp"
#include "platform/run_loop.hpp"
#include "platform/services.hpp"
#include "platform/ui_storyboard.hpp"

namespace quorvex {

namespace {

// An empty function means that no front end has put in a loop of its own.
std::function<void()>& installedMainLoop() {
    static std::function<void()> loop;
    return loop;
}

// The value under `key` when it is a T.
template <class T>
std::shared_ptr<T> launchOption(const UIApplicationLaunchOptions& options, const std::string& key) {
    const auto found = options.find(key);
    // A missing key, a null value and a value of another type all give null, so callers need one
    // test.
    return found == options.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
}

} // namespace

UIApplicationShortcutItem::UIApplicationShortcutItem(std::string type, std::string localizedTitle,
                                                     std::optional<std::string> localizedSubtitle,
                                                     std::optional<std::string> iconSymbolName,
                                                     std::map<std::string, std::string> userInfo)
    : type_(std::move(type)), title_(std::move(localizedTitle)),
      subtitle_(std::move(localizedSubtitle)), icon_(std::move(iconSymbolName)),
      userInfo_(std::move(userInfo)) {}

UIApplication& UIApplication::sharedApplication() {
    static UIApplication application;
    return application;
}

bool UIApplication::launch(std::shared_ptr<UIApplicationDelegate> delegate,
                           std::vector<std::string> arguments,
                           std::optional<UIApplicationLaunchOptions> options) {
    // Comes first so that code run by the storyboard and the delegate's launch method sees the new
    // arguments.
    NSProcessInfo::processInfo().setArguments(std::move(arguments));
    delegate_ = std::move(delegate);
    // Lets terminate() work again when the application is launched after an earlier termination.
    terminating_ = false;
    std::shared_ptr<UIWindow> window;
    if (const auto storyboard = UIStoryboard::storyboardWithNameBundle("Main", nullptr)) {
        if (const auto root = storyboard->instantiateInitialViewController()) {
            window = std::make_shared<UIWindow>();
            window->setRootViewController(root);
        }
    }
    // Without a delegate the launch ends here, and the window just made is dropped without being
    // shown.
    if (!delegate_) {
        return false;
    }
    if (window) {
        // Given to the delegate before its launch method, which can then change the window or its
        // root, and shown after it whatever the answer was.
        delegate_->setWindow(window);
    }
    const bool answer = delegate_->applicationDidFinishLaunchingWithOptions(*this, options);
    if (window) {
        window->makeKeyAndVisible();
    }
    // A quick action or an activity that launched the application is delivered once more when
    // the delegate answers yes; answering no means it acted on the launch itself.
    if (answer && options) {
        if (const auto item = launchOption<UIApplicationShortcutItem>(
                *options, UIApplicationLaunchOptionsShortcutItemKey)) {
            performShortcutItem(item);
        }
        if (const auto activity =
                launchOption<NSUserActivity>(*options, UIApplicationLaunchOptionsUserActivityKey)) {
            continueUserActivity(activity);
        }
    }
    return answer;
}

void UIApplication::setIdleTimerDisabled(bool disabled) {
    idleTimerDisabled_ = disabled;
    platformServices().displaySleep->setSleepInhibited(disabled);
}

void UIApplication::openURLOptionsCompletionHandler(
    const NSURL& url, const std::map<std::string, std::string>& /*options*/,
    std::function<void(bool)> completion) {
    const bool opened = platformServices().urlOpening->openURL(url.absoluteString());
    // The URL is opened at once, but its result is queued on the main queue, so the completion
    // does not run inside this call.
    if (completion) {
        DispatchQueue::main().asyncBlock([completion, opened] { completion(opened); });
    }
}

void UIApplication::performShortcutItem(const std::shared_ptr<UIApplicationShortcutItem>& item) {
    if (delegate_ && item) {
        // The delegate gets a completion it can call, though its answer is discarded.
        delegate_->applicationPerformActionForShortcutItemCompletionHandler(*this, item,
                                                                            [](bool) {});
    }
}

// False covers a missing delegate or activity as well as a delegate that declines. The restoration
// handler passed along ignores the objects it is given.
bool UIApplication::continueUserActivity(const std::shared_ptr<NSUserActivity>& activity) {
    if (!delegate_ || !activity) {
        return false;
    }
    return delegate_->applicationContinueUserActivityRestorationHandler(
        *this, activity, [](const std::vector<std::shared_ptr<NSObject>>&) {});
}

void UIApplication::terminate() {
    if (terminating_) {
        return;
    }
    // Raised before the delegate and the observers are told, so a call to terminate() from one of
    // them returns at once. It stays up until the next launch or reset.
    terminating_ = true;
    if (delegate_) {
        delegate_->applicationWillTerminate(*this);
    }
    // Observers hear of the termination after the delegate has finished its own work.
    NSNotificationCenter::defaultCenter().postNotificationNameObject(
        UIApplicationWillTerminateNotification, nullptr);
}

void resetApplication() {
    auto& application = UIApplication::sharedApplication();
    // Written directly instead of through the setters, so no delegate method or service is called
    // during a reset.
    application.delegate_.reset();
    application.keyWindow_.reset();
    application.idleTimerDisabled_ = false;
    application.terminating_ = false;
    installedMainLoop() = nullptr;
}

int UIApplicationMain(std::vector<std::string> arguments,
                      const std::function<std::shared_ptr<UIApplicationDelegate>()>& makeDelegate,
                      std::optional<UIApplicationLaunchOptions> options) {
    // makeDelegate() runs before launch() begins, so a delegate's constructor does not yet see the
    // new arguments. The launch answer does not affect whether the loop starts.
    UIApplication::sharedApplication().launch(makeDelegate(), std::move(arguments),
                                              std::move(options));
    if (const auto& loop = installedMainLoop()) {
        loop();
    } else {
        RunLoop::main().run();
    }
    return 0;
}

void setApplicationMainLoop(std::function<void()> loop) {
    installedMainLoop() = std::move(loop);
}

} // namespace quorvex
