/*
 * Drives the toolkit for a test: the constructor resets it and plugs in the recording services,
 * launch or show puts up a window, and the other methods act on the screens or read their state.
 * Blocks that an input leaves on the main queue wait until the test calls runUntil, settle or
 * finishSerialWork; launch and show settle by themselves. Toolkit state, the main run loop and the
 * dispatch queues are shared by the whole process, so two harnesses alive at once would disturb
 * each other.
 */
#include "platform/testing/toolkit_harness.hpp"

#include "toolkit_state.hpp"

namespace quorvex {

// Records every notification; registered for all names from any sender.
class ToolkitHarness::NotificationRecorder : public NSObject {};

namespace {

// The byte length of the UTF-8 character that starts with `lead`.
std::size_t characterLength(unsigned char lead) {
    // The tests run from the highest range down, so each needs only a lower bound: 0xE2, the first
    // byte of "€", fails the first and passes the second, giving 3. ASCII falls through to 1, and
    // so does a continuation byte, which keeps a caller's loop moving.
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

// Bound for the clean-up of a harness whose test left serial work behind.
constexpr std::chrono::milliseconds kCleanupBound{10000};

} // namespace

ToolkitHarness::ToolkitHarness() : recorder_(std::make_shared<NotificationRecorder>()) {
    DispatchQueue::setHoldingSerialWork(false);
    resetToolkitState();
    installPlatformServices(services_.asPlatformServices());
    // This callback and the appearance observer below capture `this`, so the harness must stay at
    // one address while they are registered.
    NSNotificationCenter::defaultCenter().addObserver(
        recorder_,
        [this](void*, const NSNotification& notification) {
            notifications_.push_back(notification);
        },
        std::nullopt, nullptr);
    UIAppearance::setChangeObserver(
        [this](const UIAppearance::Change& change) { appearanceChanges_.push_back(change); });
}

ToolkitHarness::~ToolkitHarness() {
    // Work the test left behind finishes, but nothing it hands to the main queue runs: the
    // test's own objects may be gone by now.
    DispatchQueue::setHoldingSerialWork(false);
    // Holding is switched off first, so work submitted from here on is not held back again.
    releaseSerialWork();
    // No worker of this test runs on into the next one.
    DispatchQueue::finishSerialQueues(kCleanupBound);
    // Finished workers may have queued their answers here. They are dropped before the window
    // goes, while the views they might reach still exist.
    RunLoop::main().discardPendingBlocks();
    window_.reset();
    resetToolkitState();
    // Drops whatever the release of the window and the reset have queued since the first discard.
    RunLoop::main().discardPendingBlocks();
    // Takes the recording services out of the process-wide slot before the harness that owns them
    // is gone.
    installPlatformServices({});
}

bool ToolkitHarness::launch(std::shared_ptr<UIApplicationDelegate> delegate,
                            std::vector<std::string> launchArguments,
                            std::optional<UIApplicationLaunchOptions> options) {
    // The program name goes first, as in argv: a test passing "-x" launches with "quorvex", "-x".
    launchArguments.insert(launchArguments.begin(), "quorvex");
    const bool answer = UIApplication::sharedApplication().launch(
        std::move(delegate), std::move(launchArguments), std::move(options));
    // Stays null when the launch has made no key window; window() then asks the application again
    // on each call.
    window_ = UIApplication::sharedApplication().keyWindow();
    settle();
    // This is the launch's own answer; whether the main queue settled in time is not reported.
    return answer;
}

std::shared_ptr<UIWindow> ToolkitHarness::show(const std::shared_ptr<UIViewController>& root) {
    window_ = std::make_shared<UIWindow>();
    window_->setRootViewController(root);
    window_->makeKeyAndVisible();
    settle();
    return window_;
}

std::shared_ptr<UIWindow> ToolkitHarness::window() const {
    // A window put up by launch or show takes precedence, even if another has become key since.
    return window_ ? window_ : UIApplication::sharedApplication().keyWindow();
}

bool ToolkitHarness::runUntil(const std::function<bool()>& condition,
                              std::chrono::milliseconds bound) {
    return RunLoop::main().runUntil(condition, bound);
}

bool ToolkitHarness::settle(std::chrono::milliseconds bound) {
    // Looks at the main queue alone, so a worker may still be running afterwards. Use
    // finishSerialWork when its answer matters.
    return runUntil([] { return !RunLoop::main().hasPendingBlocks(); }, bound);
}

bool ToolkitHarness::finishSerialWork(std::chrono::milliseconds bound) {
    return runUntil(
        [] {
            // The order matters: work that has finished has already queued its answer, so the
            // second test sees it. Asked the other way round, a worker could queue an answer and
            // finish between the two tests. A main-queue block may also start new work, hence both
            // must hold at once.
            return DispatchQueue::unfinishedSerialWork() == 0 &&
                   !RunLoop::main().hasPendingBlocks();
        },
        bound);
}

void ToolkitHarness::holdSerialWork() {
    DispatchQueue::setHoldingSerialWork(true);
}

std::vector<DispatchQueue::HeldBlock> ToolkitHarness::heldSerialWork() const {
    return DispatchQueue::heldSerialWork();
}

std::size_t ToolkitHarness::releaseSerialWork(std::size_t count) {
    return DispatchQueue::releaseHeldSerialWork(count);
}

bool ToolkitHarness::tap(UIControl& control) {
    return control.performPrimaryAction();
}

bool ToolkitHarness::tap(UIBarButtonItem& item) {
    return item.performPrimaryAction();
}

bool ToolkitHarness::typeText(UITextField& field, const std::string& text) {
    // Focus is requested only if the field lacks it; a refusal returns false with nothing typed.
    if (!field.isFirstResponder() && !field.becomeFirstResponder()) {
        return false;
    }
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(static_cast<unsigned char>(text[at]));
        // Whole characters go in one at a time, like key presses: "7é" is inserted as one byte,
        // then two. A refusal stops the typing but keeps what went in before it. For a character
        // cut short at the end, substr takes just the bytes that are left.
        if (!field.insertText(text.substr(at, length))) {
            return false;
        }
        at += length;
    }
    return true;
}

bool ToolkitHarness::clearText(UITextField& field) {
    if (!field.isFirstResponder() && !field.becomeFirstResponder()) {
        return false;
    }
    while (field.text() && !field.text()->empty()) {
        // A refused deletion must end the loop, since the text would never become empty.
        if (!field.deleteBackward()) {
            return false;
        }
    }
    return true;
}

bool ToolkitHarness::pressReturn(UITextField& field) {
    // Unlike typeText, this does not request focus: return reaches only the field that already has
    // the cursor. True means the key was delivered, whatever the field's delegate made of it.
    if (!field.isFirstResponder() || !field.isEnabled()) {
        return false;
    }
    field.returnKeyPressed();
    return true;
}

bool ToolkitHarness::pickRow(UIPickerView& picker, NSInteger row, NSInteger component) {
    return picker.userSelectRowInComponent(row, component);
}

bool ToolkitHarness::selectRow(UITableView& table, NSInteger row) {
    // Rows are counted within section 0, here and in longPressRow.
    return table.userTapRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0));
}

bool ToolkitHarness::longPressRow(UITableView& table, NSInteger row) {
    return table.userLongPressRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0));
}

bool ToolkitHarness::chooseAlertAction(const std::string& title) {
    const auto alert = presentedAlert();
    return alert && alert->chooseActionWithTitle(title);
}

bool ToolkitHarness::chooseMenuItem(const std::string& title) {
    const auto window = this->window();
    if (!window || !window->presentedMenu()) {
        return false;
    }
    return window->chooseMenuAction(window->presentedMenu()->menu->actionWithTitle(title));
}

bool ToolkitHarness::chooseShareActivity(const std::string& title) {
    const auto sheet = topmostAs<UIActivityViewController>();
    return sheet && sheet->performActivityWithTitle(title);
}

bool ToolkitHarness::cancelShareSheet() {
    const auto sheet = topmostAs<UIActivityViewController>();
    if (!sheet) {
        return false;
    }
    sheet->cancel();
    return true;
}

bool ToolkitHarness::goBack() {
    const auto navigation = navigationController();
    // The back button is covered while something is presented.
    if (!navigation || navigation->presentedViewController()) {
        return false;
    }
    // True only if the pop hands back the screen it removed.
    return navigation->popViewControllerAnimated(true) != nullptr;
}

std::shared_ptr<UIViewController> ToolkitHarness::topmostViewController() const {
    const auto window = this->window();
    return window ? window->topmostViewController() : nullptr;
}

std::shared_ptr<UIAlertController> ToolkitHarness::presentedAlert() const {
    return topmostAs<UIAlertController>();
}

std::shared_ptr<UINavigationController> ToolkitHarness::navigationController() const {
    const auto window = this->window();
    // Finds a navigation controller only as the window's root; for another kind of root the cast
    // gives null.
    return window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController())
                  : nullptr;
}

std::shared_ptr<UIResponder> ToolkitHarness::firstResponder() const {
    const auto window = this->window();
    return window ? window->firstResponder() : nullptr;
}

std::optional<UIWindow::MenuPresentation> ToolkitHarness::presentedMenu() const {
    const auto window = this->window();
    return window ? window->presentedMenu() : std::nullopt;
}

std::size_t ToolkitHarness::notificationCount(const std::string& name) const {
    std::size_t count = 0;
    for (const auto& notification : notifications_) {
        count += notification.name == name ? 1 : 0;
    }
    return count;
}

std::optional<std::string> ToolkitHarness::pasteboardString() const {
    // Reads through the toolkit's pasteboard, as the app would, and not from the recorder's
    // history.
    return UIPasteboard::generalPasteboard().string();
}

bool ToolkitHarness::idleTimerDisabled() const {
    return UIApplication::sharedApplication().isIdleTimerDisabled();
}

std::shared_ptr<UIButton> findButtonTitled(const std::shared_ptr<UIView>& root,
                                           const std::string& title) {
    const auto buttons = findViews<UIButton>(
        root, [&](const UIButton& button) { return button.currentTitle() == title; });
    // If several buttons share the title, the first one findViews lists is returned.
    return buttons.empty() ? nullptr : buttons.front();
}

} // namespace quorvex
