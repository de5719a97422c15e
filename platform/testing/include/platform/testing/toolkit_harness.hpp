#pragma once

#include "platform/testing/recording_services.hpp"
#include "platform/uikit.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// Runs the toolkit headless for a test. One harness per test: it starts from a fresh process
// state (proxies, notification centre, application, animations, launch arguments, information
// dictionary) with recording services installed, and on destruction lets held and running
// serial work finish (bounded) and drops what is left on the main queue.
//
// User actions answer whether the toolkit took them (a disabled button refuses a tap); tests
// assert on that. Nothing here sleeps: waiting is turning the main loop until a condition
// holds, with a bound.
class ToolkitHarness {
public:
    static constexpr std::chrono::milliseconds kDefaultBound{10000};

    ToolkitHarness();
    ~ToolkitHarness();
    ToolkitHarness(const ToolkitHarness&) = delete;
    ToolkitHarness& operator=(const ToolkitHarness&) = delete;

    RecordingServices& services() { return services_; }

    // Starting. launch() goes through UIApplication::launch (the "Main" storyboard, the
    // delegate's didFinishLaunching); show() puts a screen at the root of a visible window.
    // Both then let the first appearance and layout pass finish.
    bool launch(std::shared_ptr<UIApplicationDelegate> delegate,
                std::vector<std::string> launchArguments = {},
                std::optional<UIApplicationLaunchOptions> options = std::nullopt);
    std::shared_ptr<UIWindow> show(const std::shared_ptr<UIViewController>& root);
    std::shared_ptr<UIWindow> window() const;

    // Running the main loop.
    bool runUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds bound = kDefaultBound);
    // Turns the loop until no main-queue block is pending (bounded); answers whether it got
    // there. Blocks that keep submitting blocks make it give up at the bound.
    bool settle(std::chrono::milliseconds bound = kDefaultBound);
    // Turns the loop until every serial block has finished and the main queue is quiet.
    bool finishSerialWork(std::chrono::milliseconds bound = kDefaultBound);

    // Holding serial work so a test can act while it is pending.
    void holdSerialWork();
    std::vector<DispatchQueue::HeldBlock> heldSerialWork() const;
    std::size_t releaseSerialWork(std::size_t count = static_cast<std::size_t>(-1));

    // The user's actions.
    bool tap(UIControl& control);
    bool tap(UIBarButtonItem& item);
    // Puts the cursor in the field (as a tap would), then types each character.
    bool typeText(UITextField& field, const std::string& text);
    // Deletes every character, as the delete key would.
    bool clearText(UITextField& field);
    bool pressReturn(UITextField& field);
    bool pickRow(UIPickerView& picker, NSInteger row, NSInteger component = 0);
    bool selectRow(UITableView& table, NSInteger row);
    bool longPressRow(UITableView& table, NSInteger row);
    // The alert on top of the presented chain; its action with that title.
    bool chooseAlertAction(const std::string& title);
    // The open menu's action with that title.
    bool chooseMenuItem(const std::string& title);
    // The share sheet on top: an activity by title ("Copy", "Save to a file", "Mail"), or
    // cancel.
    bool chooseShareActivity(const std::string& title);
    bool cancelShareSheet();
    // The back button of the window's navigation controller.
    bool goBack();

    // Reading.
    std::shared_ptr<UIViewController> topmostViewController() const;
    template <class T>
    std::shared_ptr<T> topmostAs() const {
        return std::dynamic_pointer_cast<T>(topmostViewController());
    }
    std::shared_ptr<UIAlertController> presentedAlert() const;
    std::shared_ptr<UINavigationController> navigationController() const;
    std::shared_ptr<UIResponder> firstResponder() const;
    std::optional<UIWindow::MenuPresentation> presentedMenu() const;

    // Every notification posted since the harness started, in order.
    const std::vector<NSNotification>& postedNotifications() const { return notifications_; }
    std::size_t notificationCount(const std::string& name) const;
    // Every change of an appearance proxy since the harness started, in order.
    const std::vector<UIAppearance::Change>& appearanceChanges() const {
        return appearanceChanges_;
    }

    std::optional<std::string> pasteboardString() const;
    bool idleTimerDisabled() const;

private:
    class NotificationRecorder;

    RecordingServices services_;
    std::shared_ptr<NotificationRecorder> recorder_;
    std::vector<NSNotification> notifications_;
    std::vector<UIAppearance::Change> appearanceChanges_;
    std::shared_ptr<UIWindow> window_;
};

// Views of a tree, depth first, that are of class T (and pass `matches`).
template <class T>
std::vector<std::shared_ptr<T>> findViews(const std::shared_ptr<UIView>& root,
                                          const std::function<bool(const T&)>& matches = {}) {
    std::vector<std::shared_ptr<T>> found;
    if (!root) {
        return found;
    }
    if (auto view = std::dynamic_pointer_cast<T>(root); view && (!matches || matches(*view))) {
        found.push_back(std::move(view));
    }
    for (const auto& child : root->subviews()) {
        auto nested = findViews<T>(child, matches);
        found.insert(found.end(), nested.begin(), nested.end());
    }
    return found;
}

// The first button of a tree whose current title is `title`.
std::shared_ptr<UIButton> findButtonTitled(const std::shared_ptr<UIView>& root,
                                           const std::string& title);

} // namespace quorvex
