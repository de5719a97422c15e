/*
 * Shows a toolbar as a horizontal box with one child per item, in the items' order. update
 * rebuilds the children when the list of items changes, and then refreshes every button in place.
 * That second pass pairs children and items by position alone.
 */
#include "bar_item_button.hpp"
#include "kinds/kinds.hpp"
#include "mirror.hpp"
#include "platform/ui_toolbar.hpp"

#include <vector>

namespace quorvex {

namespace {

// The items the buttons were made for.
struct ToolbarState {
    std::vector<std::shared_ptr<UIBarButtonItem>> items;
};

GtkWidget* make(UIView& /*view*/, Mirror& /*mirror*/) {
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_widget_add_css_class(bar, "toolbar");
    return bar;
}

// Items in a row; a flexible space takes what the others leave.
void update(UIView& view, GtkWidget* widget, Mirror& mirror) {
    const auto& toolbar = static_cast<UIToolbar&>(view);
    auto& state = objectData<ToolbarState>(widget, "qv-toolbar");
    // Compares the item pointers and their order. A change inside an item leaves the children in
    // place for the pass below.
    if (state.items != toolbar.items()) {
        while (GtkWidget* child = gtk_widget_get_first_child(widget)) {
            gtk_box_remove(GTK_BOX(widget), child);
        }
        for (const auto& item : toolbar.items()) {
            GtkWidget* child = nullptr;
            if (item->systemItem() == UIBarButtonSystemItemFlexibleSpace) {
                // An empty box that expands. Two of them share the spare width.
                child = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
                gtk_widget_set_hexpand(child, true);
            } else {
                child = makeBarItemButton(item, mirror);
            }
            gtk_box_append(GTK_BOX(widget), child);
        }
        state.items = toolbar.items();
    }
    GtkWidget* child = gtk_widget_get_first_child(widget);
    for (const auto& item : toolbar.items()) {
        if (item->systemItem() != UIBarButtonSystemItemFlexibleSpace) {
            updateBarItemButton(child, *item, mirror);
        }
        // Steps past spaces too, since each has its own child; skipping one would pair later items
        // with the wrong buttons.
        child = gtk_widget_get_next_sibling(child);
    }
}

} // namespace

const WidgetKind kToolbarKind{"toolbar", isKindOf<UIToolbar>, make, update};

} // namespace quorvex
