/*
 * Runs the steps common to the result screens: applying the look, showing the answer, sharing it
 * and closing. Loading and sharing both ask hasAllInputs first and end in the same kind of alert
 * when something is missing. Text for sharing goes from shareSentence through shareText and a
 * TextSource to the share sheet, whose failures come back as an alert.
 */
#include "screens/results/results_view_controller.hpp"

#include "look/app_settings.hpp"
#include "look/interface_settings.hpp"
#include "look/make_alert.hpp"
#include "look/notification_center.hpp"
#include "look/theme.hpp"
#include "platform/dispatch_queue.hpp"
#include "platform/programmer_checks.hpp"
#include "platform/ui_image.hpp"
#include "screens/results/text_share_sheet.hpp"

namespace quorvex {

// The look is applied before the answer, so whatever showAnswer sets on the views comes after the
// theme and is not overwritten by it.
void ResultsViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    applyScreenLook();
    loadAnswer();
}

void ResultsViewController::loadAnswer() {
    if (!hasAllInputs()) {
        // The label keeps its text from the interface file; the toolbar stays as it is.
        enqueueUnknownErrorAlert();
        return;
    }
    showAnswer();
    makeToolbarTransparent();
}

// Covers each way of leaving the screen, not only Done. Closing with Done also posts from its
// completion, so observers can get the notification twice.
void ResultsViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    postTryShowingKeyboard();
}

// The inputs are checked again because the share button stays in the toolbar even when loadAnswer
// found them missing.
void ResultsViewController::share() {
    if (!hasAllInputs()) {
        enqueueMissingInputAlert();
        return;
    }
    presentShareSheet(shareTextSource());
}

void ResultsViewController::donePressed(const TargetAction::Sender& /*sender*/) {
    // The completion captures nothing, since postTryShowingKeyboard is static, and so does not
    // depend on this screen still existing.
    dismissViewControllerAnimatedCompletion(true, [] { postTryShowingKeyboard(); });
}

void ResultsViewController::applyScreenLook() {
    if (isScreenshotMode()) {
        // This switch is static and affects all views in the process, not just this screen.
        UIView::setAnimationsEnabled(false);
    }
    applyTheme(*this, themeColor());
}

void ResultsViewController::makeToolbarTransparent() {
    const auto toolbar = connectedOutlet(myToolbar);
    if (!toolbar) {
        return;
    }
    // An empty image replaces the standard background. UIKit honours a custom shadow image only
    // together with a custom background, so the two calls belong together.
    toolbar->setBackgroundImageForToolbarPositionBarMetrics(UIImage(), UIBarPositionAny,
                                                            UIBarMetricsDefault);
    toolbar->setShadowImageForToolbarPosition(UIImage(), UIBarPositionAny);
}

std::string ResultsViewController::shareText() const {
    return shareSentence() + shareTail();
}

std::string ResultsViewController::shareTail() {
    std::string tail(kShareAddressSeparator);
    tail += kStorePageAddress;
    return tail;
}

std::shared_ptr<const TextSource> ResultsViewController::shareTextSource() {
    return makeTextSource(shareText());
}

void ResultsViewController::presentShareSheet(std::shared_ptr<const TextSource> text) {
    // Weak: the sheet is held by this screen while presented, and must not hold it back.
    const std::weak_ptr<ResultsViewController> weakSelf = sharedAs<ResultsViewController>();
    presentViewControllerAnimatedCompletion(
        makeTextShareSheet(std::move(text), shareFileName(), shareBarButtonItem.lock(),
                           [weakSelf] {
                               // If the screen is already gone when the failure arrives, there is
                               // nothing to present on and the alert is dropped.
                               if (const auto self = weakSelf.lock()) {
                                   self->enqueueUnknownErrorAlert();
                               }
                           }),
        true, nullptr);
}

void ResultsViewController::enqueueUnknownErrorAlert() {
    const auto alert = makeAlert(AlertReason::unknownError, 0);
    // Deferred because viewDidLoad can lead here, before the view is in a window and able to
    // present. The block holds the screen strongly, so it lives until the alert has been
    // presented.
    DispatchQueue::main().asyncBlock([self = sharedAs<ResultsViewController>(), alert] {
        alert->view()->layoutIfNeeded();
        self->presentViewControllerAnimatedCompletion(alert, true, nullptr);
    });
}

void ResultsViewController::enqueueMissingInputAlert() {
    DispatchQueue::main().asyncBlock(
        [self = sharedAs<ResultsViewController>()] { self->presentUnknownErrorAlert(); });
}

void ResultsViewController::presentUnknownErrorAlert() {
    presentViewControllerAnimatedCompletion(makeAlert(AlertReason::unknownError, 0), true, nullptr);
}

void ResultsViewController::postTryShowingKeyboard() {
    notificationCenter().postNotificationNameObject(kTryShowingKeyboard, nullptr);
}

} // namespace quorvex
