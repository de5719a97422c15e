#include "desktop/desktop_window.hpp"

#include "layers/layers.hpp"
#include "mirror.hpp"
#include "platform/run_loop.hpp"
#include "platform/ui_application.hpp"
#include "platform/ui_bar_button_item.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_menu.hpp"
#include "platform/ui_navigation_controller.hpp"
#include "platform/ui_table_view.hpp"
#include "platform/ui_toolbar.hpp"
#include "platform/ui_view_controller.hpp"

#include <adwaita.h>
#include <algorithm>
#include <glib-unix.h>

namespace quorvex {

namespace {

// Widest a presented screen's card grows; on a phone it takes the whole width but a margin.
constexpr int kCardWidth = 720;
constexpr int kSheetWidth = 420;
constexpr int kCardMargin = 12;
// How long a presented screen takes to fade in, as GNOME's dialogs do.
constexpr guint kRevealMs = 200;

// The native file chooser, which goes through the desktop's portal where one runs.
void chooseWithNativeDialog(GtkWindow* parent, const std::string& suggestedPath,
                            std::function<void(std::optional<std::string>)> chosen) {
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        "Save to a file", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), true);
    const std::unique_ptr<char, decltype(&g_free)> folder(g_path_get_dirname(suggestedPath.c_str()),
                                                          g_free);
    const std::unique_ptr<char, decltype(&g_free)> name(g_path_get_basename(suggestedPath.c_str()),
                                                        g_free);
    GFile* start = g_file_new_for_path(folder.get());
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), start, nullptr);
    g_object_unref(start);
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), name.get());
    using Chosen = std::function<void(std::optional<std::string>)>;
    g_signal_connect_data(
        chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, int response, Chosen* answer) {
            std::optional<std::string> path;
            if (response == GTK_RESPONSE_ACCEPT) {
                if (GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog))) {
                    if (char* chosenPath = g_file_get_path(file)) {
                        path = chosenPath;
                        g_free(chosenPath);
                    }
                    g_object_unref(file);
                }
            }
            (*answer)(path);
            g_object_unref(dialog);
        }),
        new Chosen(std::move(chosen)),
        [](gpointer data, GClosure*) { delete static_cast<Chosen*>(data); }, GConnectFlags(0));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

// A presented screen's layer: shown at once, or faded in when it was presented animated
// (GTK's own setting may still turn animations off: then it shows at once too). The fade
// starts once the layer is mapped, as a revealer only moves while it is.
GtkWidget* revealedLayer(GtkWidget* content, bool animated) {
    GtkWidget* layer = gtk_revealer_new();
    gtk_revealer_set_child(GTK_REVEALER(layer), content);
    gtk_revealer_set_transition_type(GTK_REVEALER(layer),
                                     animated ? GTK_REVEALER_TRANSITION_TYPE_CROSSFADE
                                              : GTK_REVEALER_TRANSITION_TYPE_NONE);
    gtk_revealer_set_transition_duration(GTK_REVEALER(layer), kRevealMs);
    if (!animated) {
        gtk_revealer_set_reveal_child(GTK_REVEALER(layer), true);
        return layer;
    }
    g_signal_connect_after(layer, "map", G_CALLBACK(+[](GtkRevealer* mapped, gpointer) {
                               gtk_revealer_set_reveal_child(mapped, true);
                           }),
                           nullptr);
    return layer;
}

// Whether the window animates now: the toolkit's animations are on (screenshot mode turns them
// off) and so are GTK's, which the user may have turned off.
bool windowAnimates() {
    gboolean enabled = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-enable-animations", &enabled, nullptr);
    return UIView::areAnimationsEnabled() && enabled;
}

// A dismissed screen's layer goes at once; when it was dismissed animated, a still picture of
// its last look fades out in its place, out of the pointer's and the keyboard's reach, so the
// screen's views may go now and nothing can be pressed during the fade.
void removeLayer(GtkOverlay* overlay, GtkWidget* layer, bool fade) {
    if (!fade || !gtk_widget_get_mapped(layer)) {
        gtk_overlay_remove_overlay(overlay, layer);
        return;
    }
    GdkPaintable* live = gtk_widget_paintable_new(layer);
    GdkPaintable* still = gdk_paintable_get_current_image(live);
    g_object_unref(live);
    GtkWidget* picture = gtk_picture_new_for_paintable(still);
    g_object_unref(still);
    gtk_overlay_remove_overlay(overlay, layer);
    GtkWidget* fading = gtk_revealer_new();
    gtk_widget_add_css_class(fading, "qv-fading");
    gtk_widget_set_can_target(fading, false);
    gtk_widget_set_can_focus(fading, false);
    gtk_revealer_set_child(GTK_REVEALER(fading), picture);
    gtk_revealer_set_reveal_child(GTK_REVEALER(fading), true);
    gtk_revealer_set_transition_type(GTK_REVEALER(fading), GTK_REVEALER_TRANSITION_TYPE_CROSSFADE);
    gtk_revealer_set_transition_duration(GTK_REVEALER(fading), kRevealMs);
    g_signal_connect(fading, "notify::child-revealed",
                     G_CALLBACK(+[](GtkRevealer* faded, GParamSpec*, gpointer) {
                         if (gtk_revealer_get_child_revealed(faded)) {
                             return;
                         }
                         // Not from within the revealer's own notification.
                         g_idle_add_full(
                             G_PRIORITY_DEFAULT_IDLE,
                             [](gpointer gone) {
                                 auto* widget = static_cast<GtkWidget*>(gone);
                                 if (GtkWidget* parent = gtk_widget_get_parent(widget)) {
                                     gtk_overlay_remove_overlay(GTK_OVERLAY(parent), widget);
                                 }
                                 return G_SOURCE_REMOVE;
                             },
                             g_object_ref(faded), g_object_unref);
                     }),
                     nullptr);
    // As a fade in, the fade out starts once the revealer is mapped, as it only moves then.
    g_signal_connect_after(fading, "map", G_CALLBACK(+[](GtkRevealer* mapped, gpointer) {
                               gtk_revealer_set_reveal_child(mapped, false);
                           }),
                           nullptr);
    gtk_overlay_add_overlay(overlay, fading);
}

// Walks the tree depth first, a view before its subviews, so matches come in the order the views
// are nested and listed. The const_cast lets callers press what they find in a tree they reach
// through a const screen.
template <class T>
void findInTree(const UIView& view, std::vector<T*>& found) {
    if (auto* match = dynamic_cast<T*>(const_cast<UIView*>(&view)); match && !view.isHidden()) {
        found.push_back(match);
    }
    for (const auto& subview : view.subviews()) {
        findInTree(*subview, found);
    }
}

// Uses viewIfLoaded(), so a search does not build a view that isn't there yet; the result is then
// empty. The pointers belong to the view tree and hold only while it is unchanged, which is why
// callers return as soon as an action has run.
template <class T>
std::vector<T*> findViews(const UIViewController& screen) {
    std::vector<T*> found;
    if (const auto view = screen.viewIfLoaded()) {
        findInTree(*view, found);
    }
    return found;
}

} // namespace

// A presented screen shown as a card over the dimmed window; the layer fades them in. The card
// holds its screen until the turn that finds it dismissed, which reads how it went.
struct Card {
    std::shared_ptr<UIViewController> screen;
    GtkWidget* layer;
    GtkWidget* slot;
};

struct DesktopWindow::Layers {
    GtkWidget* overlay = nullptr;
    GtkWidget* rootSlot = nullptr;
    // New cards are added at the end, in step with the overlay, which draws later children above
    // earlier ones.
    std::vector<Card> cards;
    AlertLayer alerts;
};

DesktopWindow::DesktopWindow(GtkApplication* application, DesktopOptions options)
    : options_(std::move(options)), layers_(std::make_unique<Layers>()) {
    if (!options_.chooseSavePath) {
        options_.chooseSavePath = chooseWithNativeDialog;
    }
    window_ = GTK_WINDOW(application != nullptr ? adw_application_window_new(application)
                                                : adw_window_new());
    g_object_ref_sink(window_);
    gtk_window_set_title(window_, "Quorvex");
    gtk_window_set_default_size(window_, 420, 720);
    gtk_widget_set_size_request(GTK_WIDGET(window_), 360, 480);
    layers_->overlay = gtk_overlay_new();
    layers_->rootSlot = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_overlay_set_child(GTK_OVERLAY(layers_->overlay), layers_->rootSlot);
    if (ADW_IS_APPLICATION_WINDOW(window_)) {
        adw_application_window_set_content(ADW_APPLICATION_WINDOW(window_), layers_->overlay);
    } else {
        adw_window_set_content(ADW_WINDOW(window_), layers_->overlay);
    }
    mirror_ = std::make_unique<Mirror>(window_, options_, [this] { requestSync(); });
    installKeys();
    followStyle();
    // The application has this one window: closing it ends the application, so the work of
    // its screens stops now, not when the bound for ending runs out.
    g_signal_connect(window_, "close-request", G_CALLBACK(+[](GtkWindow*, gpointer) -> gboolean {
                         UIApplication::sharedApplication().terminate();
                         return FALSE;
                     }),
                     nullptr);
    wakeSource_ = g_unix_fd_add(RunLoop::main().wakeFileDescriptor(), G_IO_IN, onWake, this);
}

// The sources and the style handler carry a bare pointer to this object, so they go first. The
// layers and the mirror follow while the window still exists, and the window goes last: destroy
// drops GTK's reference, unref drops ours.
DesktopWindow::~DesktopWindow() {
    if (wakeSource_ != 0) {
        g_source_remove(wakeSource_);
    }
    if (syncSource_ != 0) {
        g_source_remove(syncSource_);
    }
    g_signal_handler_disconnect(adw_style_manager_get_default(), styleHandler_);
    layers_.reset();
    mirror_.reset();
    gtk_window_destroy(window_);
    g_object_unref(window_);
}

// Syncs first, so the window already has its content when it appears.
void DesktopWindow::present() {
    sync();
    gtk_window_present(window_);
}

gboolean DesktopWindow::onWake(gint /*fd*/, GIOCondition /*condition*/, gpointer self) {
    static_cast<DesktopWindow*>(self)->turn();
    return G_SOURCE_CONTINUE;
}

void DesktopWindow::turn() {
    RunLoop::main().runOnce();
    sync();
}

// Joins requests: while syncSource_ is set a turn is already queued, so three calls in one handler
// lead to one turn. Putting it off also lets a GTK signal handler finish before the widgets it
// runs in are changed. The priority is above GTK's own layout and redraw, so the next frame shows
// the result.
void DesktopWindow::requestSync() {
    if (syncSource_ == 0) {
        syncSource_ = g_idle_add_full(
            G_PRIORITY_HIGH_IDLE,
            [](gpointer self) {
                auto* window = static_cast<DesktopWindow*>(self);
                // Cleared before the turn, so that a request made during it queues a new source
                // instead of being dropped. The id is also dead once this callback returns, and
                // the destructor must not remove it again.
                window->syncSource_ = 0;
                window->turn();
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
    }
}

void DesktopWindow::followStyle() {
    AdwStyleManager* manager = adw_style_manager_get_default();
    // The style manager is shared by the whole process and outlives this window, so the handler's
    // id is kept for the destructor to disconnect.
    styleHandler_ = g_signal_connect_swapped(
        manager, "notify::dark", G_CALLBACK(+[](DesktopWindow* self) { self->sync(); }), this);
}

void DesktopWindow::sync() {
    const auto window = UIApplication::sharedApplication().keyWindow();
    if (!window) {
        return;
    }
    const bool dark = adw_style_manager_get_dark(adw_style_manager_get_default());
    window->setUserInterfaceStyle(dark ? UIUserInterfaceStyleDark : UIUserInterfaceStyleLight);
    mirror_->setStyle(window->userInterfaceStyle());
    if (dark) {
        gtk_widget_add_css_class(GTK_WIDGET(window_), "qv-dark");
    } else {
        gtk_widget_remove_css_class(GTK_WIDGET(window_), "qv-dark");
    }
    // Screenshot mode turns animations off, the window's included; otherwise GTK's setting
    // is the user's.
    if (!UIView::areAnimationsEnabled()) {
        g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    }

    const auto layers = window->presentationLayers();
    mirror_->setSelectableText(false);
    setBoxChildren(GTK_BOX(layers_->rootSlot), {mirror_->widgetFor(*layers.front()->view())});
    std::vector<std::shared_ptr<UIViewController>> presented(layers.begin() + 1, layers.end());
    for (const auto& screen : presented) {
        if (const auto alert = std::dynamic_pointer_cast<UIAlertController>(screen)) {
            layers_->alerts.show(alert, *mirror_);
        } else {
            showCard(screen);
        }
    }
    layers_->alerts.keepOnly(presented);
    // Dismissed screens go after the walk over the cards, before their widgets are collected.
    std::vector<std::shared_ptr<UIViewController>> dismissed;
    std::erase_if(layers_->cards, [&](const Card& card) {
        const bool kept =
            std::find(presented.begin(), presented.end(), card.screen) != presented.end();
        if (!kept) {
            removeLayer(GTK_OVERLAY(layers_->overlay), card.layer,
                        card.screen->wasDismissedAnimated() && windowAnimates());
            dismissed.push_back(card.screen);
        }
        return !kept;
    });
    dismissed.clear();
    keepFocusOnTop();
    mirror_->collect();
}

void DesktopWindow::showCard(const std::shared_ptr<UIViewController>& screen) {
    auto found = std::find_if(layers_->cards.begin(), layers_->cards.end(),
                              [&](const Card& card) { return card.screen == screen; });
    const auto sheet = std::dynamic_pointer_cast<UIActivityViewController>(screen);
    if (found == layers_->cards.end()) {
        GtkWidget* scrim = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_widget_add_css_class(scrim, "qv-scrim");
        GtkWidget* clamp = adw_clamp_new();
        adw_clamp_set_maximum_size(ADW_CLAMP(clamp), sheet ? kSheetWidth : kCardWidth);
        gtk_widget_set_vexpand(clamp, true);
        GtkWidget* slot = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_widget_add_css_class(slot, "qv-card");
        // The card takes the focus when it comes, before any of its controls.
        gtk_widget_set_focusable(slot, true);
        for (auto* setMargin : {gtk_widget_set_margin_start, gtk_widget_set_margin_end,
                                gtk_widget_set_margin_top, gtk_widget_set_margin_bottom}) {
            setMargin(slot, kCardMargin);
        }
        // A sheet is as tall as its content; a result screen takes the window's height.
        gtk_widget_set_valign(slot, sheet ? GTK_ALIGN_CENTER : GTK_ALIGN_FILL);
        if (sheet) {
            GtkWidget* content = makeShareSheet(*sheet, *mirror_);
            for (auto* setMargin : {gtk_widget_set_margin_start, gtk_widget_set_margin_end,
                                    gtk_widget_set_margin_top, gtk_widget_set_margin_bottom}) {
                setMargin(content, 18);
            }
            gtk_box_append(GTK_BOX(slot), content);
        }
        adw_clamp_set_child(ADW_CLAMP(clamp), slot);
        gtk_box_append(GTK_BOX(scrim), clamp);
        GtkWidget* layer =
            revealedLayer(scrim, UIView::areAnimationsEnabled() && screen->wasPresentedAnimated());
        gtk_overlay_add_overlay(GTK_OVERLAY(layers_->overlay), layer);
        layers_->cards.push_back(Card{screen, layer, slot});
        found = std::prev(layers_->cards.end());
    }
    if (sheet) {
        updateShareSheet(*sheet, gtk_widget_get_first_child(found->slot), *mirror_);
        return;
    }
    mirror_->setSelectableText(true);
    GtkWidget* content = mirror_->widgetFor(*screen->view());
    gtk_widget_set_vexpand(content, true);
    for (auto* setMargin : {gtk_widget_set_margin_start, gtk_widget_set_margin_end,
                            gtk_widget_set_margin_top, gtk_widget_set_margin_bottom}) {
        setMargin(content, 12);
    }
    setBoxChildren(GTK_BOX(found->slot), {content});
    mirror_->setSelectableText(false);
}

// Only the top layer takes the keyboard's focus, as only it takes the pointer's: the layers
// under a card are out of Tab's reach, and a focus left in one (the button that presented
// the card) moves to the card itself, so Enter cannot press it unseen, and Tab goes on to the
// card's first control.
void DesktopWindow::keepFocusOnTop() {
    std::vector<GtkWidget*> layers{layers_->rootSlot};
    for (const Card& card : layers_->cards) {
        layers.push_back(card.layer);
    }
    for (GtkWidget* layer : layers) {
        gtk_widget_set_can_focus(layer, layer == layers.back());
    }
    if (layers_->cards.empty()) {
        return;
    }
    GtkWidget* slot = layers_->cards.back().slot;
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(window_));
    if (focus == nullptr || !gtk_widget_is_ancestor(focus, layers.back())) {
        gtk_widget_grab_focus(slot);
    }
}

// Escape goes back: it cancels a sheet, presses a presented screen's cancel button or its
// Done item (or dismisses it), and pops the navigation stack.
void DesktopWindow::goBack() {
    const auto window = UIApplication::sharedApplication().keyWindow();
    if (!window) {
        return;
    }
    const auto top = window->topmostViewController();
    if (const auto sheet = std::dynamic_pointer_cast<UIActivityViewController>(top)) {
        sheet->cancel();
    } else if (top != window->rootViewController()) {
        for (auto* button : findViews<UIButton>(*top)) {
            if (button->role() == UIButtonRoleCancel) {
                // Runs the screen's own action rather than a bare dismissal. The action may take
                // down the views that the remaining pointers refer to, so the search ends here.
                button->performPrimaryAction();
                requestSync();
                return;
            }
        }
        for (auto* toolbar : findViews<UIToolbar>(*top)) {
            for (const auto& item : toolbar->items()) {
                if (item->systemItem() == UIBarButtonSystemItemDone) {
                    item->performPrimaryAction();
                    requestSync();
                    return;
                }
            }
        }
        // Reached when the screen offers neither a cancel button nor a Done item.
        top->dismissViewControllerAnimatedCompletion(true, nullptr);
    } else if (const auto navigation = std::dynamic_pointer_cast<UINavigationController>(top)) {
        navigation->popViewControllerAnimated(true);
    }
    requestSync();
}

// Ctrl+C copies the selected row of the table in view, as its edit menu's Copy does.
void DesktopWindow::copySelectedRow() {
    const auto window = UIApplication::sharedApplication().keyWindow();
    if (!window) {
        return;
    }
    const auto top = window->topmostViewController();
    auto screen = top;
    if (const auto navigation = std::dynamic_pointer_cast<UINavigationController>(top)) {
        screen = navigation->topViewController();
    }
    for (auto* table : findViews<UITableView>(*screen)) {
        const auto selected = table->indexPathForSelectedRow();
        if (selected && table->userLongPressRowAtIndexPath(*selected) && window->presentedMenu()) {
            if (const auto copy =
                    window->presentedMenu()->menu->actionWithIdentifier(UIActionIdentifierCopy)) {
                window->chooseMenuAction(copy);
            }
            window->dismissMenu();
            requestSync();
            return;
        }
    }
}

void DesktopWindow::installKeys() {
    GtkEventController* keys = gtk_shortcut_controller_new();
    gtk_shortcut_controller_set_scope(GTK_SHORTCUT_CONTROLLER(keys), GTK_SHORTCUT_SCOPE_GLOBAL);
    const auto add = [keys](const char* trigger, GtkShortcutFunc action, DesktopWindow* self) {
        gtk_shortcut_controller_add_shortcut(
            GTK_SHORTCUT_CONTROLLER(keys),
            gtk_shortcut_new(gtk_shortcut_trigger_parse_string(trigger),
                             gtk_callback_action_new(action, self, nullptr)));
    };
    add(
        "Escape",
        [](GtkWidget*, GVariant*, gpointer self) {
            static_cast<DesktopWindow*>(self)->goBack();
            return gboolean(TRUE);
        },
        this);
    add(
        "<Control>c",
        [](GtkWidget* widget, GVariant*, gpointer self) {
            // Text selected in a label or a field is copied as usual.
            GtkWidget* focus = gtk_root_get_focus(gtk_widget_get_root(widget));
            if (focus != nullptr && (GTK_IS_LABEL(focus) || GTK_IS_TEXT(focus))) {
                return gboolean(FALSE);
            }
            static_cast<DesktopWindow*>(self)->copySelectedRow();
            return gboolean(TRUE);
        },
        this);
    gtk_widget_add_controller(GTK_WIDGET(window_), keys);
}

} // namespace quorvex
