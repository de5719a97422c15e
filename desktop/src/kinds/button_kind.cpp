/*
 * Shows a UIButton as a GTK button holding an icon and a label side by side. make() builds that
 * fixed set of children once and connects the click; update() copies the title, image, colours and
 * enabled state into it and depends on the children's order. A click travels the other way:
 * tapped() performs the button's action, opens its menu if it has one, and asks for a sync, which
 * brings any change back through update().
 */
#include "kinds/kinds.hpp"
#include "menu_popover.hpp"
#include "mirror.hpp"
#include "platform/ui_button.hpp"
#include "symbol_icons.hpp"
#include "text_markup.hpp"

namespace quorvex {

namespace {

// The handle refers to the button weakly, so a click that arrives after the view is gone does
// nothing.
void tapped(GtkButton* widget, Handle<UIButton>* handle) {
    const auto button = handle->object.lock();
    if (!button) {
        return;
    }
    // Read before the action runs, since the action may change the button.
    const bool opensMenu = button->showsMenuAsPrimaryAction() && button->menu();
    button->performPrimaryAction();
    if (opensMenu) {
        GtkWidget* popover = gtk_popover_new();
        // A popover parented by hand must also be unparented by hand, or it would stay attached to
        // the button after closing.
        gtk_widget_set_parent(popover, GTK_WIDGET(widget));
        fillMenuPopover(GTK_POPOVER(popover), *handle->mirror);
        g_signal_connect(popover, "closed", G_CALLBACK(+[](GtkPopover* closed, gpointer) {
                             // Waits for an idle moment, so the popover is not torn down while it
                             // is still handling its own closing.
                             g_idle_add_once(
                                 [](gpointer data) { gtk_widget_unparent(GTK_WIDGET(data)); },
                                 closed);
                         }),
                         nullptr);
        gtk_popover_popup(GTK_POPOVER(popover));
    }
    handle->mirror->requestSync();
}

GtkWidget* make(UIView& view, Mirror& mirror) {
    GtkWidget* widget = gtk_button_new();
    GtkWidget* content = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_widget_set_halign(content, GTK_ALIGN_CENTER);
    // update() finds the icon as the first child and the label as the next one, so this order
    // matters.
    gtk_box_append(GTK_BOX(content), gtk_image_new());
    GtkWidget* label = gtk_label_new(nullptr);
    gtk_label_set_wrap(GTK_LABEL(label), true);
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
    gtk_box_append(GTK_BOX(content), label);
    gtk_button_set_child(GTK_BUTTON(widget), content);
    connectHandle(widget, "clicked", G_CALLBACK(tapped), mirror, view.sharedAs<UIButton>());
    return widget;
}

void update(UIView& view, GtkWidget* widget, Mirror& mirror) {
    auto& button = static_cast<UIButton&>(view);
    GtkWidget* content = gtk_button_get_child(GTK_BUTTON(widget));
    GtkWidget* icon = gtk_widget_get_first_child(content);
    GtkWidget* label = gtk_widget_get_next_sibling(icon);

    const auto configuration = button.configuration();
    const std::string title = button.currentTitle().value_or("");
    // One font serves the whole title: that of the first run, so a title with a bold run and then
    // a plain one is shown all bold. Without runs or a font it is the body style.
    const UIFont font = configuration && configuration->attributedTitle &&
                                !configuration->attributedTitle->runs().empty() &&
                                configuration->attributedTitle->runs().front().attributes.font
                            ? *configuration->attributedTitle->runs().front().attributes.font
                            : UIFont::preferredFontForTextStyle(UIFontTextStyleBody);
    const std::string markup = fontMarkup(title, font);
    // Setting the same markup again would cost a new layout on each sync.
    if (markup != gtk_label_get_label(GTK_LABEL(label))) {
        gtk_label_set_markup(GTK_LABEL(label), markup.c_str());
    }
    // A hidden child takes no spacing in the box, so an icon on its own stays centred.
    gtk_widget_set_visible(label, !title.empty());
    const auto image = configuration && configuration->image ? configuration->image
                                                             : std::optional<UIImage>();
    gtk_widget_set_visible(icon, image && image->symbolName());
    if (image && image->symbolName()) {
        gtk_image_set_from_icon_name(GTK_IMAGE(icon), iconForSymbol(*image->symbolName()));
    }
    // The button's child is a box, not plain text, so the name for screen readers is set from the
    // title.
    if (!title.empty()) {
        gtk_accessible_update_property(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                       title.c_str(), -1);
    }

    const bool filled = configuration && configuration->style == UIButtonConfigurationStyle::filled;
    // A background colour counts only for the filled style; otherwise the effective tint is used.
    const UIColor tint = configuration && configuration->baseBackgroundColor && filled
                             ? *configuration->baseBackgroundColor
                             : button.effectiveTintColor();
    setSlotClass(widget, "qv-tint",
                 mirror.theme().classFor(tint, filled ? ThemeCss::Use::fill : ThemeCss::Use::tint));
    if (filled) {
        gtk_widget_remove_css_class(widget, "flat");
        gtk_widget_add_css_class(widget, "pill");
    } else {
        gtk_widget_add_css_class(widget, "flat");
    }
    // Either flag being off greys the button out.
    gtk_widget_set_sensitive(widget, button.isEnabled() && button.isUserInteractionEnabled());
}

} // namespace

const WidgetKind kButtonKind{"button", isKindOf<UIButton>, make, update};

} // namespace quorvex
