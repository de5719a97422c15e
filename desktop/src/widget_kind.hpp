#pragma once

#include "platform/ui_view.hpp"

#include <gtk/gtk.h>

namespace quorvex {

class Mirror;

// What the window does with one kind of toolkit view: the widget it makes once (connecting the
// user's events to the toolkit's own calls) and how it brings that widget in step with the
// view after every turn.
struct WidgetKind {
    const char* name;
    bool (*matches)(const UIView& view);
    GtkWidget* (*make)(UIView& view, Mirror& mirror);
    void (*update)(UIView& view, GtkWidget* widget, Mirror& mirror);
};

// The kind of a view: the first in the list whose class the view's class derives from.
const WidgetKind& widgetKindOf(const UIView& view);

template <class View>
bool isKindOf(const UIView& view) {
    return dynamic_cast<const View*>(&view) != nullptr;
}

} // namespace quorvex
