/*
 * Builds an alert from a title, a message and a list of actions, shown as labels above a row of
 * buttons. Changes to the message or the actions only touch stored fields until the view is
 * loaded; after that each one makes rebuildButtons discard the subviews and create them again. A
 * button tap and a choice by title both end in chooseAction, which checks the action, dismisses
 * the alert if it is presented, and has the handler run.
 */
#include "platform/ui_alert_controller.hpp"

#include "sheet_views.hpp"

#include <algorithm>

namespace quorvex {

UIAlertAction::UIAlertAction(std::optional<std::string> title, UIAlertActionStyle style,
                             Handler handler)
    : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

std::shared_ptr<UIAlertAction>
UIAlertAction::actionWithTitleStyleHandler(std::optional<std::string> title,
                                           UIAlertActionStyle style, Handler handler) {
    return std::make_shared<UIAlertAction>(std::move(title), style, std::move(handler));
}

UIAlertController::UIAlertController(std::optional<std::string> title,
                                     std::optional<std::string> message,
                                     UIAlertControllerStyle style)
    : message_(std::move(message)), style_(style) {
    setTitle(std::move(title));
}

std::shared_ptr<UIAlertController>
UIAlertController::alertControllerWithTitleMessagePreferredStyle(std::optional<std::string> title,
                                                                 std::optional<std::string> message,
                                                                 UIAlertControllerStyle style) {
    return std::make_shared<UIAlertController>(std::move(title), std::move(message), style);
}

void UIAlertController::setMessage(std::optional<std::string> message) {
    message_ = std::move(message);
    if (isViewLoaded()) {
        rebuildButtons();
    }
}

void UIAlertController::addAction(const std::shared_ptr<UIAlertAction>& action) {
    if (!action) {
        return;
    }
    actions_.push_back(action);
    if (isViewLoaded()) {
        rebuildButtons();
    }
}

bool UIAlertController::chooseAction(const std::shared_ptr<UIAlertAction>& action) {
    // Membership is tested by pointer, so another action with an equal title is refused, just as a
    // null or disabled one is, and the alert stays up.
    if (!action || !action->isEnabled() ||
        std::find(actions_.begin(), actions_.end(), action) == actions_.end()) {
        return false;
    }
    // The closure owns a reference to the action, so the handler survives until the dismissal
    // completion has run, even if the alert is gone by then.
    auto runHandler = [action] {
        if (action->handler_) {
            action->handler_(action);
        }
    };
    if (presentingViewController()) {
        dismissViewControllerAnimatedCompletion(true, runHandler);
    } else {
        runHandler();
    }
    return true;
}

bool UIAlertController::chooseActionWithTitle(const std::string& title) {
    // The first match decides: if two actions share a title and the first is disabled, the result
    // is false.
    const auto found = std::find_if(actions_.begin(), actions_.end(),
                                    [&](const auto& action) { return action->title() == title; });
    return found != actions_.end() && chooseAction(*found);
}

void UIAlertController::loadView() {
    // The view has to be set first, because rebuildButtons dereferences viewIfLoaded() without a
    // check.
    setView(makeSheetView());
    rebuildButtons();
}

void UIAlertController::rebuildButtons() {
    const auto view = viewIfLoaded();
    removeSubviews(*view);
    if (const auto text = title()) {
        view->addSubview(
            makeSheetLabel(*text, UIFont::preferredFontForTextStyle(UIFontTextStyleHeadline)));
    }
    if (message_) {
        view->addSubview(
            makeSheetLabel(*message_, UIFont::preferredFontForTextStyle(UIFontTextStyleBody)));
    }
    auto row = makeButtonRow();
    const auto self = sharedAs<UIAlertController>();
    for (const auto& action : actions_) {
        // Held weakly so that a button does not keep the action, and whatever its handler
        // captured, alive; a tap after the action is gone does nothing.
        const std::weak_ptr<UIAlertAction> weakAction = action;
        row->addSubview(makeSheetButton<UIAlertController>(
            action->title().value_or(""), self, [weakAction](UIAlertController& alert) {
                if (const auto chosen = weakAction.lock()) {
                    alert.chooseAction(chosen);
                }
            }));
    }
    view->addSubview(row);
}

} // namespace quorvex
