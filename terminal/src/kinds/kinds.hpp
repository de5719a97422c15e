#pragma once

#include "terminal/view_kind.hpp"

namespace quorvex {

// One kind per file in this folder; view_kind.cpp lists them, a subclass's kind before its
// base's.
extern const ViewKind kLabelKind;
extern const ViewKind kButtonKind;
extern const ViewKind kMyTextFieldKind;
extern const ViewKind kTextFieldKind;
extern const ViewKind kSwitchKind;
extern const ViewKind kControlKind;
extern const ViewKind kActivityIndicatorKind;
extern const ViewKind kPickerKind;
extern const ViewKind kTableKind;
extern const ViewKind kToolbarKind;
extern const ViewKind kImageKind;
extern const ViewKind kNavigationBarKind;

// The plain text field's parts, which the entry field's kind builds on.
class UITextField;
CellSize measureTextField(const UITextField& field, int maxWidth);
void drawTextField(ViewRenderer& renderer, UITextField& field, const Rect& area);
void addTextFieldFocusStop(UITextField& field, FocusStops& stops);

// A control takes the focus while it takes user interaction.
void addControlFocusStop(UIView& control, FocusStops& stops);

} // namespace quorvex
