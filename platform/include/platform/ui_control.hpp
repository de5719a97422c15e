#pragma once

#include "platform/ui_appearance.hpp"
#include "platform/ui_view.hpp"

#include <cstdint>
#include <vector>

namespace quorvex {

using UIControlEvents = std::uint32_t;
inline constexpr UIControlEvents UIControlEventTouchUpInside = 1u << 6;
inline constexpr UIControlEvents UIControlEventValueChanged = 1u << 12;
inline constexpr UIControlEvents UIControlEventPrimaryActionTriggered = 1u << 13;
inline constexpr UIControlEvents UIControlEventEditingChanged = 1u << 17;

// A view the user acts on: enabled, highlighted and selected states, and target-actions sent
// for control events. Targets are held weakly.
class UIControl : public UIView {
public:
    using UIView::UIView;

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    UIControlState state() const;

    // `action` is a member of `target` taking nothing or the sender.
    template <class T, class Action>
    void addTargetActionForControlEvents(const std::shared_ptr<T>& target, Action action,
                                         UIControlEvents events) {
        addTargetAction(TargetAction::make(target, action), events);
    }
    void addTargetAction(TargetAction action, UIControlEvents events);
    // Sends the actions registered for any of `events`, in the order they were added.
    void sendActionsForControlEvents(UIControlEvents events);
    std::size_t actionCount(UIControlEvents events) const;

    // What a tap does: nothing while disabled or not interactive; otherwise touch-up-inside
    // and primary-action-triggered. Answers whether the tap was taken.
    virtual bool performPrimaryAction();

protected:
    // Called after enabled, highlighted or selected changed.
    virtual void stateDidChange() {}

private:
    struct Registration {
        TargetAction action;
        UIControlEvents events;
    };
    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    std::vector<Registration> actions_;
};

} // namespace quorvex
