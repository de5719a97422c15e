/*
 * Lays a view's subviews out in a GTK box, turning its layout's axis, spacing, alignment and
 * flexibility into box and child properties. Asking the mirror for each subview's widget is what
 * carries an update down the tree.
 */
#include "kinds/kinds.hpp"
#include "mirror.hpp"

namespace quorvex {

namespace {

// Pixels per unit of the layout's spacing, across and along a stack.
constexpr int kVerticalSpacing = 12;
constexpr int kHorizontalSpacing = 8;

GtkAlign crossAlignment(LayoutAlignment alignment) {
    switch (alignment) {
    case LayoutAlignment::leading:
        return GTK_ALIGN_START;
    case LayoutAlignment::center:
        return GTK_ALIGN_CENTER;
    case LayoutAlignment::trailing:
        return GTK_ALIGN_END;
    // Shares the return below, which the function needs anyway for a value outside the listed
    // ones.
    case LayoutAlignment::fill:
        break;
    }
    return GTK_ALIGN_FILL;
}

GtkWidget* make(UIView& /*view*/, Mirror& /*mirror*/) {
    return gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
}

} // namespace

void updateContainer(UIView& view, GtkWidget* box, Mirror& mirror) {
    const ViewLayout& layout = view.layout();
    const bool vertical = layout.axis == LayoutAxis::vertical;
    gtk_orientable_set_orientation(GTK_ORIENTABLE(box), vertical ? GTK_ORIENTATION_VERTICAL
                                                                 : GTK_ORIENTATION_HORIZONTAL);
    // A spacing of 2 is 24 pixels down a column but 16 along a row.
    gtk_box_set_spacing(GTK_BOX(box),
                        layout.spacing * (vertical ? kVerticalSpacing : kHorizontalSpacing));
    std::vector<GtkWidget*> children;
    for (const auto& subview : view.subviews()) {
        GtkWidget* child = mirror.widgetFor(*subview);
        const bool grows = subview->layout().flexible;
        // Alignment acts across the stack and growth along it, so the two axes set opposite
        // properties.
        if (vertical) {
            gtk_widget_set_halign(child, crossAlignment(layout.alignment));
            gtk_widget_set_vexpand(child, grows);
        } else {
            // In a row, fill centres the children instead, so controls keep their natural height.
            gtk_widget_set_valign(child, layout.alignment == LayoutAlignment::fill
                                             ? GTK_ALIGN_CENTER
                                             : crossAlignment(layout.alignment));
            gtk_widget_set_hexpand(child, grows);
        }
        children.push_back(child);
    }
    setBoxChildren(GTK_BOX(box), children);
}

// Accepts any view, so it must be tried last; placed earlier it would claim views that have a kind
// of their own.
const WidgetKind kContainerKind{"container", [](const UIView&) { return true; }, make,
                                updateContainer};

} // namespace quorvex
