/*
 * Turns colours into CSS classes that GTK widgets can carry. classFor names a class after its use
 * and its light and dark values, and writes its rules the first time that name comes up. The rules
 * gather in one string that is loaded into a provider for the whole display, above a second
 * provider with the fixed base style. setSlotClass then puts such a class on a widget in place of
 * the one before.
 */
#include "theme_css.hpp"

#include "desktop/text_contrast.hpp"

#include <cstdio>

namespace quorvex {

namespace {

// The window's own look around the toolkit's colours: presented screens as cards over a
// dimmed window, the menu's rows with their tiles, the result lists.
constexpr const char* kBaseCss = R"(
.qv-scrim { background-color: alpha(black, 0.32); }
.qv-card { background-color: @window_bg_color; border-radius: 12px;
           box-shadow: 0 2px 12px alpha(black, 0.3); }
.qv-rounded { border-radius: 8px; }
.qv-tile { min-width: 32px; min-height: 32px; border-radius: 8px; color: white; }
.qv-tile > image { margin: 0 6px; }
listview.qv-table { background: none; }
listview.qv-table > row { padding: 6px 12px; }
listview.qv-boxed { background-color: @card_bg_color; border-radius: 12px;
                    box-shadow: 0 0 0 1px alpha(black, 0.07), 0 1px 3px 1px alpha(black, 0.07); }
listview.qv-boxed > row { padding: 10px 12px; }
listview.qv-boxed > row:first-child { border-top-left-radius: 12px; border-top-right-radius: 12px; }
listview.qv-boxed > row:last-child { border-bottom-left-radius: 12px; border-bottom-right-radius: 12px; }
.qv-row-index { font-feature-settings: "tnum"; color: alpha(@window_fg_color, 0.75); }
.qv-card label { font-size: 1.1em; }
.qv-big-button { padding: 8px 24px; font-size: 1.3em; font-weight: bold; }
)";

// Returns no "#", because the digits also go into class names: {255, 0, 10} gives "ff000a".
std::string hex(RGBColor color) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", color.red, color.green, color.blue);
    return text;
}

const char* useName(ThemeCss::Use use) {
    switch (use) {
    case ThemeCss::Use::text:
        return "text";
    case ThemeCss::Use::tint:
        return "tint";
    case ThemeCss::Use::icon:
        return "icon";
    case ThemeCss::Use::fill:
        return "fill";
    case ThemeCss::Use::background:
        break;
    }
    return "bg";
}

// The style matters only for text and tint, whose legible variant depends on the background. A
// fill is darkened until white text can be read on it, in either style.
std::string declarations(ThemeCss::Use use, RGBColor color, UIUserInterfaceStyle style) {
    const std::string rgb = "#" + hex(color);
    switch (use) {
    case ThemeCss::Use::text:
    case ThemeCss::Use::tint:
        return "color: #" + hex(legibleTextColor(color, style)) + ";";
    case ThemeCss::Use::icon:
        return "color: " + rgb + ";";
    case ThemeCss::Use::fill:
        return "background: #" + hex(legibleFillColor(color)) + "; color: white;";
    case ThemeCss::Use::background:
        break;
    }
    return "background-color: " + rgb + ";";
}

// Needs an open default display. The caller owns the returned provider, besides the reference the
// display holds.
GtkCssProvider* addProvider(guint priority) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_style_context_add_provider_for_display(gdk_display_get_default(),
                                               GTK_STYLE_PROVIDER(provider), priority);
    return provider;
}

} // namespace

// The colours stand one priority above the base style, so a colour class wins over a base rule
// such as the white of a tile.
ThemeCss::ThemeCss()
    : colors_(addProvider(GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1)),
      base_(addProvider(GTK_STYLE_PROVIDER_PRIORITY_APPLICATION)) {
    gtk_css_provider_load_from_data(base_, kBaseCss, -1);
}

ThemeCss::~ThemeCss() {
    for (GtkCssProvider* provider : {colors_, base_}) {
        gtk_style_context_remove_provider_for_display(gdk_display_get_default(),
                                                      GTK_STYLE_PROVIDER(provider));
        g_object_unref(provider);
    }
}

std::string ThemeCss::classFor(const UIColor& color, Use use) {
    const std::string name =
        std::string("qv-") + useName(use) + "-" + hex(color.light()) + "-" + hex(color.dark());
    // The name holds all that the rules depend on, so equal colours with the same use share one
    // class and are written once.
    if (known_.insert(name).second) {
        // Fill rules apply to buttons only.
        const std::string selector = (use == Use::fill ? "button." : ".") + name;
        rules_ +=
            selector + " { " + declarations(use, color.light(), UIUserInterfaceStyleLight) + " }\n";
        // The extra class in the selector makes this rule outweigh the light one inside a dark
        // window.
        rules_ += ".qv-dark " + selector + " { " +
                  declarations(use, color.dark(), UIUserInterfaceStyleDark) + " }\n";
        // Loading replaces what the provider held, so the whole string is loaded and not just the
        // new rules.
        gtk_css_provider_load_from_data(colors_, rules_.c_str(), -1);
    }
    return name;
}

// The class is remembered on the widget under the slot's name, so classes in different slots, or
// set elsewhere, are left alone.
void setSlotClass(GtkWidget* widget, const char* slot, const std::string& cssClass) {
    const char* current = static_cast<const char*>(g_object_get_data(G_OBJECT(widget), slot));
    if (current != nullptr && cssClass == current) {
        return;
    }
    // The old class must go first: storing a new value under the slot frees the string `current`
    // points to.
    if (current != nullptr) {
        gtk_widget_remove_css_class(widget, current);
    }
    if (cssClass.empty()) {
        g_object_set_data(G_OBJECT(widget), slot, nullptr);
        return;
    }
    gtk_widget_add_css_class(widget, cssClass.c_str());
    // The widget keeps its own copy, freed when it is replaced or the widget ends.
    g_object_set_data_full(G_OBJECT(widget), slot, g_strdup(cssClass.c_str()), g_free);
}

} // namespace quorvex
