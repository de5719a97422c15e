#pragma once

#include "widget_kind.hpp"

namespace quorvex {

// One kind per file in kinds/, listed in widget_kind.cpp (subclasses before their bases).
extern const WidgetKind kNavigationKind;
extern const WidgetKind kVoiceShortcutButtonKind;
extern const WidgetKind kButtonKind;
extern const WidgetKind kTextFieldKind;
extern const WidgetKind kSwitchKind;
extern const WidgetKind kLabelKind;
extern const WidgetKind kActivityIndicatorKind;
extern const WidgetKind kPickerKind;
extern const WidgetKind kTableKind;
extern const WidgetKind kToolbarKind;
extern const WidgetKind kImageKind;
extern const WidgetKind kContainerKind;

// Lays out a container's children as its layout says (axis, spacing, alignment, which grows).
void updateContainer(UIView& view, GtkWidget* box, Mirror& mirror);

} // namespace quorvex
