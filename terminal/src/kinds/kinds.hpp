#pragma once

#include "platform/ui_control.hpp"
#include "terminal/view_kind.hpp"

namespace quorvex {

// One kind per file in this folder; view_kind.cpp lists them, a subclass's kind before its
// base's.
extern const ViewKind kLabelKind;
extern const ViewKind kVoiceShortcutButtonKind;
extern const ViewKind kButtonKind;
extern const ViewKind kTextFieldKind;
extern const ViewKind kSwitchKind;
extern const ViewKind kControlKind;
extern const ViewKind kActivityIndicatorKind;
extern const ViewKind kPickerKind;
extern const ViewKind kTableKind;
extern const ViewKind kToolbarKind;
extern const ViewKind kImageKind;
extern const ViewKind kNavigationBarKind;

// A control takes the focus while it takes user interaction.
void addControlFocusStop(UIView& control, FocusStops& stops);

// Enter on a control is its primary action (a tap).
template <class Control>
Activation activateControl(Control& control, const InteractionState&) {
    return control.performPrimaryAction() ? Activation::Done : Activation::Ignored;
}

} // namespace quorvex
