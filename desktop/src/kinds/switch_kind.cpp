#include "kinds/kinds.hpp"
#include "mirror.hpp"
#include "platform/ui_switch.hpp"

namespace quorvex {

namespace {

GtkWidget* make(UIView& /*view*/, Mirror& /*mirror*/) {
    GtkWidget* toggle = gtk_switch_new();
    gtk_widget_set_can_target(toggle, false);
    return toggle;
}

// The application shows switches without letting the user turn them.
void update(UIView& view, GtkWidget* widget, Mirror& /*mirror*/) {
    gtk_switch_set_active(GTK_SWITCH(widget), static_cast<UISwitch&>(view).isOn());
}

} // namespace

const WidgetKind kSwitchKind{"switch", isKindOf<UISwitch>, make, update};

} // namespace quorvex
