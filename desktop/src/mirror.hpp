#pragma once

#include "desktop/desktop_window.hpp"
#include "platform/ui_color.hpp"
#include "platform/ui_view.hpp"
#include "theme_css.hpp"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtk/gtk.h>

namespace quorvex {

struct WidgetKind;

// The widgets of the toolkit's views: each view gets its widget once, from its kind, and the
// widget is updated from the view at every pass. A widget lives as long as its view.
class Mirror {
public:
    Mirror(GtkWindow* window, const DesktopOptions& options, std::function<void()> requestSync);
    ~Mirror();
    Mirror(const Mirror&) = delete;
    Mirror& operator=(const Mirror&) = delete;

    // The view's widget, made on first use and updated now.
    GtkWidget* widgetFor(UIView& view);
    // Drops the widgets whose views are gone.
    void collect();
    // After a user's action: the toolkit's answer is drawn at the next idle moment.
    void requestSync() { requestSync_(); }

    GtkWindow* window() const { return window_; }
    const DesktopOptions& options() const { return options_; }
    ThemeCss& theme() { return theme_; }
    // Text in presented screens (the results) can be selected and copied.
    bool selectableText() const { return selectableText_; }
    void setSelectableText(bool selectable) { selectableText_ = selectable; }
    // The light or dark style the window is drawn in.
    UIUserInterfaceStyle style() const { return style_; }
    void setStyle(UIUserInterfaceStyle style) { style_ = style; }

private:
    struct Binding {
        std::weak_ptr<UIView> view;
        GtkWidget* widget = nullptr;
        const WidgetKind* kind = nullptr;
    };
    void applyCommonState(UIView& view, GtkWidget* widget);

    GtkWindow* window_;
    const DesktopOptions& options_;
    std::function<void()> requestSync_;
    ThemeCss theme_;
    bool selectableText_ = false;
    UIUserInterfaceStyle style_ = UIUserInterfaceStyleLight;
    std::unordered_map<const UIView*, Binding> bindings_;
};

// Replaces a box's children with `children`, in order, when they differ. A child in another
// box is moved.
void setBoxChildren(GtkBox* box, const std::vector<GtkWidget*>& children);
// Takes a widget out of the box it is in, if any.
void detachWidget(GtkWidget* widget);

// Ties a signal to a toolkit object held weakly: the handler gets the object while it lives.
template <class T>
struct Handle {
    Mirror* mirror;
    std::weak_ptr<T> object;
};

template <class T>
void connectHandle(gpointer instance, const char* signal, GCallback callback, Mirror& mirror,
                   const std::shared_ptr<T>& object, GConnectFlags flags = GConnectFlags(0)) {
    g_signal_connect_data(instance, signal, callback, new Handle<T>{&mirror, object},
                          [](gpointer data, GClosure*) { delete static_cast<Handle<T>*>(data); },
                          flags);
}

// Keeps a C++ value on a GObject, destroyed with it.
template <class T>
T& objectData(gpointer object, const char* key) {
    auto* value = static_cast<T*>(g_object_get_data(G_OBJECT(object), key));
    if (value == nullptr) {
        value = new T();
        g_object_set_data_full(G_OBJECT(object), key, value,
                               [](gpointer data) { delete static_cast<T*>(data); });
    }
    return *value;
}

} // namespace quorvex
