/*
 * Tracks whether a control is enabled, highlighted or selected, and sends registered actions for
 * events. A setter calls stateDidChange only when its value really changes, and stores it first so
 * that state() is already current inside the hook.
 */
#include "platform/ui_control.hpp"

namespace quorvex {

void UIControl::setEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        stateDidChange();
    }
}

void UIControl::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        stateDidChange();
    }
}

void UIControl::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        stateDidChange();
    }
}

// Flags combine as bits, so a disabled, selected control reports both; normal is what remains when
// no flag applies.
UIControlState UIControl::state() const {
    UIControlState state = UIControlStateNormal;
    if (highlighted_) {
        state |= UIControlStateHighlighted;
    }
    if (!enabled_) {
        state |= UIControlStateDisabled;
    }
    if (selected_) {
        state |= UIControlStateSelected;
    }
    return state;
}

void UIControl::addTargetAction(TargetAction action, UIControlEvents events) {
    actions_.push_back(Registration{std::move(action), events});
}

void UIControl::sendActionsForControlEvents(UIControlEvents events) {
    const auto sender = sharedAs<NSObject>();
    // A copy: an action may add or remove actions.
    const auto registrations = actions_;
    for (const auto& registration : registrations) {
        // One shared bit is enough, and a registration is sent once however many bits match.
        if ((registration.events & events) != 0) {
            registration.action.send(sender);
        }
    }
}

std::size_t UIControl::actionCount(UIControlEvents events) const {
    std::size_t count = 0;
    for (const auto& registration : actions_) {
        if ((registration.events & events) != 0) {
            ++count;
        }
    }
    return count;
}

bool UIControl::performPrimaryAction() {
    if (!enabled_ || !isUserInteractionEnabled() || isHidden()) {
        return false;
    }
    // Both events go in a single mask, so an action registered for both fires once per press. True
    // means the press was accepted, even if no action was registered.
    sendActionsForControlEvents(UIControlEventTouchUpInside | UIControlEventPrimaryActionTriggered);
    return true;
}

} // namespace quorvex
