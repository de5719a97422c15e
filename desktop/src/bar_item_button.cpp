/*
 * Makes GTK buttons for the toolkit's bar items and keeps them in step. makeBarItemButton only
 * picks the kind of button and connects it; the visible content comes from updateBarItemButton,
 * which has to run before the button shows anything. User actions travel back through a Handle
 * that carries the mirror and a weak reference to the item.
 */
#include "bar_item_button.hpp"

#include "menu_popover.hpp"
#include "mirror.hpp"
#include "platform/ui_application.hpp"
#include "symbol_icons.hpp"

namespace quorvex {

namespace {

constexpr const char* kDoneTitle = "Done";
constexpr const char* kShareSymbol = "square.and.arrow.up";
constexpr const char* kShareTitle = "Share";

// The item may be gone by the time of the click; then nothing is performed, but a sync is still
// requested.
void tapped(GtkButton* /*button*/, Handle<UIBarButtonItem>* handle) {
    if (const auto item = handle->object.lock()) {
        item->performPrimaryAction();
    }
    handle->mirror->requestSync();
}

// The menu button opens the toolkit's menu as its popover comes up.
void menuOpening(GtkMenuButton* button, gpointer data) {
    auto* handle = static_cast<Handle<UIBarButtonItem>*>(data);
    if (const auto item = handle->object.lock()) {
        // The item acts before the popover is filled, because that action is what opens the
        // toolkit's menu.
        item->performPrimaryAction();
    }
    GtkPopover* popover = gtk_menu_button_get_popover(button);
    // The popover is made on the first opening and filled again on each later one.
    if (popover == nullptr) {
        popover = GTK_POPOVER(gtk_popover_new());
        gtk_menu_button_set_popover(button, GTK_WIDGET(popover));
    }
    fillMenuPopover(popover, *handle->mirror);
}

// The item's own title wins over the names given to system items. An empty answer means that there
// is no text to show.
std::string titleOf(const UIBarButtonItem& item) {
    if (item.title()) {
        return *item.title();
    }
    if (item.systemItem() == UIBarButtonSystemItemDone) {
        return kDoneTitle;
    }
    // The share symbol alone says little on a desktop: it is named beside the symbol.
    if (item.systemItem() == UIBarButtonSystemItemAction) {
        return kShareTitle;
    }
    return {};
}

// An image without a symbol name counts as no image here, so the system item still decides.
std::string symbolOf(const UIBarButtonItem& item) {
    if (item.image() && item.image()->symbolName()) {
        return *item.image()->symbolName();
    }
    if (item.systemItem() == UIBarButtonSystemItemAction) {
        return kShareSymbol;
    }
    return {};
}

// What the button shows now, so its content is made again only when that changes.
std::string shownKey(GtkWidget* button) {
    const auto* key = static_cast<const char*>(g_object_get_data(G_OBJECT(button), "qv-shown"));
    // Keys built by updateBarItemButton contain a "|", so this default equals none of them and the
    // first update builds the content even when title and symbol are both empty.
    return key == nullptr ? std::string("\n") : std::string(key);
}

} // namespace

GtkWidget* makeBarItemButton(const std::shared_ptr<UIBarButtonItem>& item, Mirror& mirror) {
    // An item with both a menu and an action becomes a plain button, and its click runs the
    // action.
    if (item->menu() && !item->hasAction()) {
        GtkWidget* button = gtk_menu_button_new();
        auto* handle = new Handle<UIBarButtonItem>{&mirror, item};
        // GTK owns the handle from here on and deletes it through the last argument when the
        // function is replaced or the button goes away.
        gtk_menu_button_set_create_popup_func(
            GTK_MENU_BUTTON(button), menuOpening, handle,
            [](gpointer data) { delete static_cast<Handle<UIBarButtonItem>*>(data); });
        return button;
    }
    GtkWidget* button = gtk_button_new();
    connectHandle(button, "clicked", G_CALLBACK(tapped), mirror, item);
    return button;
}

void updateBarItemButton(GtkWidget* button, const UIBarButtonItem& item, Mirror& mirror) {
    const std::string title = titleOf(item);
    const std::string symbol = symbolOf(item);
    const bool done = item.style() == UIBarButtonItemStyleDone ||
                      item.systemItem() == UIBarButtonSystemItemDone;
    if (GTK_IS_MENU_BUTTON(button)) {
        // A menu button shows either the symbol or the title, with the symbol preferred; a plain
        // button can show both side by side.
        if (!symbol.empty()) {
            gtk_menu_button_set_icon_name(GTK_MENU_BUTTON(button), iconForSymbol(symbol));
        } else {
            gtk_menu_button_set_label(GTK_MENU_BUTTON(button), title.c_str());
        }
    } else if (const std::string key = title + "|" + symbol; key != shownKey(button)) {
        // The button keeps its own copy of the key, and setting a new one frees the old. A share
        // item without a title or image of its own has the key "Share|square.and.arrow.up".
        g_object_set_data_full(G_OBJECT(button), "qv-shown", g_strdup(key.c_str()), g_free);
        GtkWidget* content = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        if (!symbol.empty()) {
            gtk_box_append(GTK_BOX(content), gtk_image_new_from_icon_name(iconForSymbol(symbol)));
        }
        if (!title.empty()) {
            GtkWidget* label = gtk_label_new(title.c_str());
            if (done) {
                gtk_widget_add_css_class(label, "heading");
            }
            gtk_box_append(GTK_BOX(content), label);
        }
        gtk_button_set_child(GTK_BUTTON(button), content);
        gtk_widget_add_css_class(button, "flat");
    }
    // A symbol alone is named for those who cannot see it.
    const std::string name = !title.empty() ? title : "More";
    gtk_accessible_update_property(GTK_ACCESSIBLE(button), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   name.c_str(), -1);
    // Only a button without a title gets a tooltip; passing null removes one left from an earlier
    // state.
    gtk_widget_set_tooltip_text(button, title.empty() ? name.c_str() : nullptr);
    const auto tint = item.tintColor();
    setSlotClass(button, "qv-tint",
                 tint ? mirror.theme().classFor(*tint, ThemeCss::Use::tint) : "");
    gtk_widget_set_sensitive(button, item.isEnabled());
}

} // namespace quorvex
