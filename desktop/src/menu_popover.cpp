/*
 * Turns the key window's open menu into the buttons of a popover and reports back how the popover
 * ended. A click goes through chosen(), any other way of closing through closed(), and the
 * "qv-chosen" mark on the popover tells the two apart, since popping down after a click emits
 * "closed" as well. fillMenuPopover() clears the mark each time it refills the popover.
 */
#include "menu_popover.hpp"

#include "mirror.hpp"
#include "platform/ui_application.hpp"
#include "symbol_icons.hpp"

namespace quorvex {

namespace {

struct Choice {
    Mirror* mirror;
    std::weak_ptr<UIAction> action;
    GtkPopover* popover;
};

void chosen(GtkButton* /*button*/, Choice* choice) {
    // The fields are copied out first because choice belongs to the button's signal closure and is
    // deleted with it, which a change to the popover's content could bring about.
    const auto action = choice->action.lock();
    Mirror* mirror = choice->mirror;
    GtkPopover* popover = choice->popover;
    // The mark must be set before the popdown: closed() reads it, and without it a choice would
    // also be handled as a dismissal.
    g_object_set_data(G_OBJECT(popover), "qv-chosen", GINT_TO_POINTER(1));
    gtk_popover_popdown(popover);
    if (const auto window = UIApplication::sharedApplication().keyWindow(); window && action) {
        window->chooseMenuAction(action);
    }
    mirror->requestSync();
}

void closed(GtkPopover* popover, Mirror* mirror) {
    if (g_object_get_data(G_OBJECT(popover), "qv-chosen") == nullptr) {
        if (const auto window = UIApplication::sharedApplication().keyWindow()) {
            window->dismissMenu();
        }
        mirror->requestSync();
    }
}

GtkWidget* actionButton(const UIAction& action) {
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    if (action.image() && action.image()->symbolName()) {
        gtk_box_append(GTK_BOX(row),
                       gtk_image_new_from_icon_name(iconForSymbol(*action.image()->symbolName())));
    }
    GtkWidget* label = gtk_label_new(action.title().c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_box_append(GTK_BOX(row), label);
    GtkWidget* button = gtk_button_new();
    gtk_button_set_child(GTK_BUTTON(button), row);
    gtk_widget_add_css_class(button, "flat");
    // The attributes are a bit set, so only the disabled bit is tested; other bits leave the
    // button clickable.
    gtk_widget_set_sensitive(button, (action.attributes() & UIMenuElementAttributesDisabled) == 0);
    return button;
}

} // namespace

void fillMenuPopover(GtkPopover* popover, Mirror& mirror) {
    GtkWidget* list = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    g_object_set_data(G_OBJECT(popover), "qv-chosen", nullptr);
    const auto window = UIApplication::sharedApplication().keyWindow();
    if (window && window->presentedMenu()) {
        for (const auto& action : window->presentedMenu()->menu->allActions()) {
            GtkWidget* button = actionButton(*action);
            g_signal_connect_data(button, "clicked", G_CALLBACK(chosen),
                                  new Choice{&mirror, action, popover},
                                  [](gpointer data, GClosure*) { delete static_cast<Choice*>(data); },
                                  GConnectFlags(0));
            gtk_box_append(GTK_BOX(list), button);
        }
    }
    // Setting the new list drops the previous one, and its buttons delete their Choice data as
    // they go. Without an open menu the list is empty.
    gtk_popover_set_child(popover, list);
    // A popover can be filled many times but must get the "closed" handler once; a second
    // connection would dismiss the menu and request a sync twice.
    if (g_object_get_data(G_OBJECT(popover), "qv-watched") == nullptr) {
        g_object_set_data(G_OBJECT(popover), "qv-watched", GINT_TO_POINTER(1));
        g_signal_connect(popover, "closed", G_CALLBACK(closed), &mirror);
    }
}

} // namespace quorvex
