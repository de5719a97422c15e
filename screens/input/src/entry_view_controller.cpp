/*
 * Runs the common cycle of a screen that takes typed numbers: theme it, start work from the button
 * or the Return key, lock the controls, then show an alert or a result. The derived screens supply
 * the fields, the cursor rule and validateAndRun; this base supplies the steps around them. Blocks
 * on the main queue run one after another, so a busy change posted first takes effect before work
 * posted after it. applyBusyState and presentEntryAlert touch views directly and must be called on
 * the main thread, while setBusy, enqueueEntryAlert and presentResultScreen post themselves there.
 */
#include "screens/input/entry_view_controller.hpp"

#include "look/make_alert.hpp"
#include "look/notification_center.hpp"
#include "look/theme.hpp"
#include "platform/ui_application.hpp"

namespace quorvex {

EntryViewController::EntryViewController(std::optional<std::string> nibName, const NSBundle* bundle,
                                         UIColor themeColor, std::string title)
    : UIViewController(std::move(nibName), bundle), myThemeColor(std::move(themeColor)),
      navigationTitle_(std::move(title)) {}

EntryViewController::EntryViewController(const NSCoder& coder, UIColor themeColor,
                                         std::string title)
    : UIViewController(coder), myThemeColor(std::move(themeColor)),
      navigationTitle_(std::move(title)) {}

void EntryViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    if (isScreenshotMode()) {
        UIView::setAnimationsEnabled(false);
    }
    // The centre holds the screen weakly: the registration ends with the screen.
    notificationCenter().addObserverSelectorNameObject(sharedAs<EntryViewController>(),
                                                       &EntryViewController::showKeyboard,
                                                       std::string(kTryShowingKeyboard), nullptr);
}

void EntryViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    applyTheme(*this, myThemeColor);
    // The fields get the screen as a weak pointer, so being their delegate does not keep it alive.
    const std::weak_ptr<UITextFieldDelegate> delegate = sharedAs<EntryViewController>();
    for (const auto& field : entryFields()) {
        field->setDelegate(delegate);
    }
    navigationItem()->setTitle(navigationTitle_);
}

void EntryViewController::showKeyboard() {
    applyKeyboardRule();
}

bool EntryViewController::textFieldShouldReturn(UITextField& /*field*/) {
    startAction();
    return true;
}

// Both steps are posted, busy first: the controls are already locked when validateAndRun reads the
// fields.
void EntryViewController::startAction() {
    setBusy(true);
    DispatchQueue::main().asyncBlock(
        [self = sharedAs<EntryViewController>()] { self->validateAndRun(); });
}

void EntryViewController::setBusy(bool busy) {
    DispatchQueue::main().asyncBlock(
        [self = sharedAs<EntryViewController>(), busy] { self->applyBusyState(busy); });
}

// The idle timer setting belongs to the whole application, so a path that sets busy must also
// reach false, or the display stays awake. A control whose weak pointer has expired is skipped.
void EntryViewController::applyBusyState(bool busy) {
    // The display must not dim or lock during long work.
    UIApplication::sharedApplication().setIdleTimerDisabled(busy);
    if (const auto button = actionButton.lock()) {
        button->setEnabled(!busy);
    }
    for (const auto& field : entryFields()) {
        field->setEnabled(!busy);
    }
    if (const auto spinner = activityIndicator.lock()) {
        if (busy) {
            spinner->startAnimating();
        } else {
            spinner->stopAnimating();
        }
    }
}

void EntryViewController::presentEntryAlert(const std::shared_ptr<UIAlertController>& alert) {
    alert->view()->layoutIfNeeded();
    // This posts a block, so the controls unlock after the alert has been handed over for
    // presentation.
    setBusy(false);
    presentViewControllerAnimatedCompletion(alert, true, nullptr);
}

void EntryViewController::enqueueEntryAlert(AlertReason reason, Number value) {
    // The alert is built in the block: toolkit objects are made on the main thread only, and
    // this may be called from the work's queue.
    DispatchQueue::main().asyncBlock([self = sharedAs<EntryViewController>(), reason, value] {
        self->presentEntryAlert(makeAlert(reason, value));
    });
}

bool EntryViewController::isTopOfNavigationStack() const {
    const auto navigation = navigationController();
    return navigation && navigation->topViewController().get() == this;
}

// A null screen still ends the busy state, so a failed creation does not leave the controls
// locked.
void EntryViewController::presentResultScreen(const std::shared_ptr<UIViewController>& screen) {
    DispatchQueue::main().asyncBlock([self = sharedAs<EntryViewController>(), screen] {
        self->setBusy(false);
        if (screen) {
            self->presentViewControllerAnimatedCompletion(screen, true, nullptr);
        }
    });
}

} // namespace quorvex
