/*
 * Keeps one GTK widget per toolkit view and brings it up to date on request. widgetFor() makes the
 * widget through the view's WidgetKind, runs the kind's update and then applies the state common
 * to all views; collect() drops the widgets of views that have gone. The mirror owns a reference
 * to each bound widget, so a widget can leave one parent and enter another without being
 * destroyed.
 */
#include "mirror.hpp"

#include "widget_kind.hpp"

namespace quorvex {

Mirror::Mirror(GtkWindow* window, const DesktopOptions& options,
               std::function<void()> requestSync)
    : window_(window), options_(options), requestSync_(std::move(requestSync)) {}

Mirror::~Mirror() {
    for (auto& [view, binding] : bindings_) {
        detachWidget(binding.widget);
        g_object_unref(binding.widget);
    }
}

GtkWidget* Mirror::widgetFor(UIView& view) {
    auto found = bindings_.find(&view);
    // A view made at the address of one that is gone gets a widget of its own.
    if (found != bindings_.end() && found->second.view.lock().get() != &view) {
        detachWidget(found->second.widget);
        g_object_unref(found->second.widget);
        bindings_.erase(found);
        found = bindings_.end();
    }
    if (found == bindings_.end()) {
        const WidgetKind& kind = widgetKindOf(view);
        GtkWidget* widget = kind.make(view, *this);
        // New widgets start with a floating reference. Sinking it makes the mirror an owner;
        // otherwise the first container would take the only reference and removal would destroy
        // the widget.
        g_object_ref_sink(widget);
        const auto self = view.sharedAs<UIView>();
        found = bindings_.emplace(&view, Binding{self, widget, &kind}).first;
    }
    Binding& binding = found->second;
    binding.kind->update(view, binding.widget, *this);
    applyCommonState(view, binding.widget);
    return binding.widget;
}

void Mirror::applyCommonState(UIView& view, GtkWidget* widget) {
    gtk_widget_set_visible(widget, !view.isHidden());
    if (const auto label = view.accessibilityLabel()) {
        gtk_accessible_update_property(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                       label->c_str(), -1);
    }
    const auto background = view.backgroundColor();
    // An empty class name clears the slot, so a view that loses its background colour loses the
    // class too.
    setSlotClass(widget, "qv-background",
                 background ? theme_.classFor(*background, ThemeCss::Use::background) : "");
    // A width the layout asks for in characters (room for the highest number in an entry), in
    // pixels per character; a narrower window still gets no wider than it is, as the page
    // clamps it.
    constexpr int kPixelsPerCharacter = 11;
    if (const auto characters = view.layout().widthInCharacters) {
        // The request is a minimum width: 5 characters ask for 55 pixels. The height of -1 leaves
        // that side to the widget's natural size.
        gtk_widget_set_size_request(widget, *characters * kPixelsPerCharacter, -1);
    }
    if (view.layer().cornerRadius > 0) {
        gtk_widget_add_css_class(widget, "qv-rounded");
    }
}

void Mirror::collect() {
    for (auto it = bindings_.begin(); it != bindings_.end();) {
        if (it->second.view.expired()) {
            detachWidget(it->second.widget);
            g_object_unref(it->second.widget);
            // erase() returns the next entry, so the iterator is advanced only in the other
            // branch.
            it = bindings_.erase(it);
        } else {
            ++it;
        }
    }
}

// GTK 4 has no general way to remove a child from a container, so each parent type needs its own
// call; plain unparenting is left for the rest. The parent drops its reference here, so a caller
// who wants to keep the widget must hold one.
void detachWidget(GtkWidget* widget) {
    GtkWidget* parent = gtk_widget_get_parent(widget);
    if (parent == nullptr) {
        return;
    }
    if (GTK_IS_BOX(parent)) {
        gtk_box_remove(GTK_BOX(parent), widget);
    } else if (GTK_IS_STACK(parent)) {
        gtk_stack_remove(GTK_STACK(parent), widget);
    } else if (GTK_IS_OVERLAY(parent)) {
        gtk_overlay_remove_overlay(GTK_OVERLAY(parent), widget);
    } else {
        gtk_widget_unparent(widget);
    }
}

void setBoxChildren(GtkBox* box, const std::vector<GtkWidget*>& children) {
    // Compares the current children with the wanted ones by pointer and position. With A and B in
    // the box and A, B, C wanted, the walk ends at index 2 with no mismatch, and the size test
    // against 3 finds the difference. An unchanged box is left alone, which spares a new layout
    // and keeps the focus.
    std::size_t index = 0;
    bool same = true;
    for (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(box)); child != nullptr;
         child = gtk_widget_get_next_sibling(child), ++index) {
        if (index >= children.size() || children[index] != child) {
            same = false;
            break;
        }
    }
    if (same && index == children.size()) {
        return;
    }
    while (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(box))) {
        gtk_box_remove(box, child);
    }
    for (GtkWidget* child : children) {
        // A child may still sit in another parent, and GTK refuses to append a widget that has
        // one.
        detachWidget(child);
        gtk_box_append(box, child);
    }
}

} // namespace quorvex
