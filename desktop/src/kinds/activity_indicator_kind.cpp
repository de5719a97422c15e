#include "kinds/kinds.hpp"
#include "mirror.hpp"
#include "platform/ui_activity_indicator_view.hpp"

namespace quorvex {

namespace {

GtkWidget* make(UIView& /*view*/, Mirror& /*mirror*/) {
    GtkWidget* spinner = gtk_spinner_new();
    gtk_widget_set_size_request(spinner, 32, 32);
    return spinner;
}

// A stopped spinner keeps its room, so the controls around it stay where they are.
void update(UIView& view, GtkWidget* widget, Mirror& /*mirror*/) {
    const auto& indicator = static_cast<UIActivityIndicatorView&>(view);
    gtk_spinner_set_spinning(GTK_SPINNER(widget), indicator.isAnimating());
    const bool shown = !indicator.isHidden() &&
                       (indicator.isAnimating() || !indicator.hidesWhenStopped());
    gtk_widget_set_visible(widget, true);
    gtk_widget_set_opacity(widget, shown ? 1.0 : 0.0);
}

} // namespace

const WidgetKind kActivityIndicatorKind{"activity indicator", isKindOf<UIActivityIndicatorView>,
                                        make, update};

} // namespace quorvex
