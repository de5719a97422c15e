/*
 * Drives the application's real window inside a test and reads back what it shows. SetUp launches
 * the application on test services, opens the window at phone size and waits for its first screen;
 * after that the helpers find widgets by walking the visible tree, act on them and turn the GLib
 * main loop until the effect has arrived. Nothing moves on unless that loop turns, so waiting goes
 * through spinUntil, which gives up at a bound, or settle, which runs until nothing is pending.
 * Searches begin at the topmost layer, so an open dialog hides what lies beneath it. capture()
 * saves the window as images at two sizes and checks the layout at each.
 */
#include "window_fixture.hpp"

#include "platform/run_loop.hpp"
#include "platform/ui_application.hpp"

#include <adwaita.h>
#include <chrono>
#include <cmath>
#include <filesystem>

namespace quorvex {

namespace {

// The longest that one wait may last before it counts as failed.
constexpr std::chrono::seconds kBound{20};

// Visits a widget before its children, in tree order, and goes into the children only if `visit`
// returns true. That result does not end the walk: siblings still get their turn, so a search must
// itself ignore widgets after its first match. `visit` must not remove widgets, as the next
// sibling is read after it returns.
template <class Visit>
void walk(GtkWidget* widget, const Visit& visit) {
    // A widget can be visible by its own flag and still be hidden by its parent, so both are
    // asked. A hidden widget takes its whole subtree out of the walk.
    if (!gtk_widget_get_visible(widget) || !gtk_widget_get_child_visible(widget)) {
        return;
    }
    if (!visit(widget)) {
        return;
    }
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
         child = gtk_widget_get_next_sibling(child)) {
        walk(child, visit);
    }
}

// The first non-empty label inside the button, at whatever depth; empty for a button that holds
// only an icon.
std::string buttonTitle(GtkWidget* button) {
    std::string title;
    walk(button, [&](GtkWidget* widget) {
        if (GTK_IS_LABEL(widget) && title.empty()) {
            title = gtk_label_get_text(GTK_LABEL(widget));
        }
        return true;
    });
    return title;
}

// The widgets that layoutFaults() places. A spinner at opacity 0 and an empty label take up room
// but show nothing, so they may lie under something else.
bool isControl(GtkWidget* widget) {
    return GTK_IS_BUTTON(widget) || GTK_IS_MENU_BUTTON(widget) || GTK_IS_ENTRY(widget) ||
           GTK_IS_DROP_DOWN(widget) || GTK_IS_SCROLLED_WINDOW(widget) ||
           (GTK_IS_SPINNER(widget) && gtk_widget_get_opacity(widget) > 0) ||
           (GTK_IS_LABEL(widget) && gtk_label_get_text(GTK_LABEL(widget))[0] != '\0');
}

// The window drawn with the popovers open over it (menus), each where it shows: its surface
// sits at its popup position in the window's surface, the widget within its surface's margin.
// Nothing until the window and each popover have a frame to give (they are drawn after the
// layout of their latest change).
GskRenderNode* windowWithPopovers(GtkWidget* root, WindowSize size) {
    GtkSnapshot* snapshot = gtk_snapshot_new();
    bool drawn = true;
    const auto draw = [&](GtkWidget* widget, int width, int height) {
        GdkPaintable* paintable = gtk_widget_paintable_new(widget);
        // Each widget is drawn into a snapshot of its own, since only then does a missing frame
        // show up as a null node.
        GtkSnapshot* own = gtk_snapshot_new();
        gdk_paintable_snapshot(paintable, own, width, height);
        g_object_unref(paintable);
        GskRenderNode* node = gtk_snapshot_free_to_node(own);
        // Once one part is missing this stays false, so a picture without its popover is never
        // returned.
        drawn = drawn && node != nullptr;
        if (node != nullptr) {
            gtk_snapshot_append_node(snapshot, node);
            // Appending takes its own reference, so the one received from the snapshot is released
            // here.
            gsk_render_node_unref(node);
        }
    };
    draw(root, size.width, size.height);
    double rootX = 0;
    double rootY = 0;
    gtk_native_get_surface_transform(GTK_NATIVE(root), &rootX, &rootY);
    walk(root, [&](GtkWidget* widget) {
        if (GTK_IS_POPOVER(widget) && gtk_widget_get_mapped(widget)) {
            double marginX = 0;
            double marginY = 0;
            gtk_native_get_surface_transform(GTK_NATIVE(widget), &marginX, &marginY);
            GdkPopup* popup = GDK_POPUP(gtk_native_get_surface(GTK_NATIVE(widget)));
            // Popup positions count from the window's surface, but the picture starts at the
            // window's content. With a popup at 100, a popover margin of 10 and a window margin of
            // 24, the popover is drawn at 100 + 10 - 24 = 86.
            const graphene_point_t at = GRAPHENE_POINT_INIT(
                static_cast<float>(gdk_popup_get_position_x(popup) + marginX - rootX),
                static_cast<float>(gdk_popup_get_position_y(popup) + marginY - rootY));
            // Save and restore keep the shift to this popover; without them the next one would be
            // moved by both.
            gtk_snapshot_save(snapshot);
            gtk_snapshot_translate(snapshot, &at);
            draw(widget, gtk_widget_get_width(widget), gtk_widget_get_height(widget));
            gtk_snapshot_restore(snapshot);
        }
        return true;
    });
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    if (!drawn && node != nullptr) {
        gsk_render_node_unref(node);
        return nullptr;
    }
    return node;
}

} // namespace

void WindowTest::SetUp() {
    RecordingServices& recording = harness.services();
    PlatformServices services = recording.asPlatformServices();
    // The clipboard and file saving come from the `desktop` member, while the other services stay
    // those of the recording harness.
    services.pasteboard = desktop.pasteboard;
    services.fileSaving = desktop.fileSaving;
    launchApplication(launchArguments, services);
    ASSERT_TRUE(harness.settle());
    DesktopOptions options;
    options.continueActivityCommand = [](const std::string& type) {
        return "quorvex-gtk --continue-activity " + type;
    };
    // Answers at once in place of a file dialog. chosenSavePath is read when the question comes,
    // so a test can set it at any time before it saves.
    options.chooseSavePath = [this](GtkWindow*, const std::string& suggested,
                                    std::function<void(std::optional<std::string>)> chosen) {
        suggestedSavePaths.push_back(suggested);
        chosen(chosenSavePath);
    };
    window = std::make_unique<DesktopWindow>(nullptr, std::move(options));
    gtk_window_set_default_size(window->window(), kPhone.width, kPhone.height);
    window->present();
    // resize() measures the window, which has no size of its own until it is mapped.
    ASSERT_TRUE(spinUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window->window())); }));
    resize(kPhone);
    ASSERT_TRUE(showsEventually("Randomize"));
}

void WindowTest::TearDown() {
    // The window goes first, then the loop runs dry, so that what its closing left queued is not
    // delivered during the next test.
    window.reset();
    while (g_main_context_iteration(nullptr, false)) {
    }
}

bool WindowTest::spinUntil(const std::function<bool()>& condition) {
    return spinUntilWithin(condition, kBound);
}

// Tests the condition once before the first turn and again after each one, so it may run many
// times and must bear that. Returns whether it held within the bound.
bool WindowTest::spinUntilWithin(const std::function<bool()>& condition,
                                 std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    // A tick keeps the loop turning while the condition waits on work of another thread.
    const guint tick = g_timeout_add(
        10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool held = condition();
    while (!held && std::chrono::steady_clock::now() < end) {
        // This call blocks until something happens; the 10 ms tick guarantees that, so the time
        // limit is looked at even when the window is idle.
        g_main_context_iteration(nullptr, true);
        held = condition();
    }
    g_source_remove(tick);
    return held;
}

void WindowTest::resize(WindowSize size) {
    GtkWidget* root = GTK_WIDGET(window->window());
    const auto reached = [&] {
        return gtk_widget_get_width(root) == size.width &&
               gtk_widget_get_height(root) == size.height;
    };
    // The window's frame (its resize borders, without a window manager) takes a margin of the
    // size asked for, read off the size it has settled at: asked with the margin added, the
    // content gets the size. A second turn mends a margin read before the window settled.
    EXPECT_TRUE(spinUntil([&] { return gtk_widget_get_width(root) > 0; }));
    for (int attempt = 0; attempt < 2 && !reached(); ++attempt) {
        int width = 0;
        int height = 0;
        // A window that reads 412 wide with 360 of content has a margin of 52, so content of 1000
        // is asked for as 1052.
        gtk_window_get_default_size(window->window(), &width, &height);
        gtk_window_set_default_size(window->window(),
                                    size.width + width - gtk_widget_get_width(root),
                                    size.height + height - gtk_widget_get_height(root));
        // The result is not needed, as the loop condition and the check below both ask again.
        spinUntilWithin(reached, std::chrono::seconds(2));
    }
    EXPECT_TRUE(reached()) << gtk_widget_get_width(root) << "x" << gtk_widget_get_height(root);
    settle();
}

// The last visible scrim in tree order wins, so of two stacked dialogs the later one is returned;
// with none open it is the window itself.
GtkWidget* WindowTest::topLayer() const {
    GtkWidget* content = GTK_WIDGET(window->window());
    GtkWidget* top = content;
    walk(content, [&](GtkWidget* widget) {
        if (gtk_widget_has_css_class(widget, "qv-scrim")) {
            top = widget;
        }
        return true;
    });
    return top;
}

// One line for each visible label, entry and window title, in tree order.
std::string WindowTest::textOf(GtkWidget* root) const {
    std::string text;
    walk(root, [&](GtkWidget* widget) {
        if (GTK_IS_LABEL(widget)) {
            text += std::string(gtk_label_get_text(GTK_LABEL(widget))) + "\n";
        } else if (GTK_IS_ENTRY(widget)) {
            text += std::string(gtk_editable_get_text(GTK_EDITABLE(widget))) + "\n";
        } else if (ADW_IS_WINDOW_TITLE(widget)) {
            text += std::string(adw_window_title_get_title(ADW_WINDOW_TITLE(widget))) + "\n";
        }
        return true;
    });
    return text;
}

// Looks in the top layer first, so a dialog's button is preferred to one with the same title
// beneath it, then in the whole window. Null if neither has it.
GtkWidget* WindowTest::button(const std::string& title) const {
    GtkWidget* found = nullptr;
    const auto search = [&](GtkWidget* root) {
        walk(root, [&](GtkWidget* widget) {
            if (found == nullptr && GTK_IS_BUTTON(widget) && buttonTitle(widget) == title) {
                found = widget;
            }
            return found == nullptr;
        });
    };
    search(topLayer());
    if (found == nullptr) {
        search(GTK_WIDGET(window->window()));
    }
    return found;
}

bool WindowTest::click(const std::string& title) {
    GtkWidget* target = nullptr;
    // The button is looked up afresh on each turn, since a screen that is still changing may
    // replace it.
    spinUntil([&] {
        target = button(title);
        return target != nullptr && gtk_widget_is_sensitive(target);
    });
    if (target == nullptr) {
        ADD_FAILURE() << "no button " << title << " in\n" << textOf(topLayer());
        return false;
    }
    clickWidget(target);
    return true;
}

void WindowTest::clickWidget(GtkWidget* widget) {
    // A button activated from the keyboard shows itself pressed for a moment, then is clicked.
    bool clicked = !GTK_IS_BUTTON(widget);
    const gulong handler =
        clicked ? 0
                : g_signal_connect_swapped(widget, "clicked",
                                           G_CALLBACK(+[](bool* done) { *done = true; }), &clicked);
    gtk_widget_activate(widget);
    EXPECT_TRUE(spinUntil([&] { return clicked; }));
    // The handler writes to a local variable, so it must be gone before this function returns.
    if (handler != 0) {
        g_signal_handler_disconnect(widget, handler);
    }
    settle();
}

void WindowTest::settle() {
    // The frame clock may keep the loop busy: a bounded number of turns, ending early once
    // neither GLib nor the toolkit has anything pending.
    for (int turn = 0; turn < 2000; ++turn) {
        const bool dispatched = g_main_context_iteration(nullptr, false);
        if (!dispatched && !RunLoop::main().hasPendingBlocks()) {
            return;
        }
    }
}

// Activates the row through the list's own action, without a pointer or scrolling; rows count from
// 0.
void WindowTest::openMenuRow(unsigned row) {
    GtkWidget* list = listView();
    ASSERT_NE(list, nullptr);
    gtk_widget_activate_action(list, "list.activate-item", "u", row);
    settle();
}

// The entries come in tree order, which is how answer() pairs them with its values.
std::vector<GtkWidget*> WindowTest::entries() const {
    std::vector<GtkWidget*> found;
    walk(topLayer(), [&](GtkWidget* widget) {
        if (GTK_IS_ENTRY(widget) && gtk_widget_get_mapped(widget)) {
            found.push_back(widget);
        }
        return true;
    });
    return found;
}

void WindowTest::type(GtkWidget* entry, const std::string& text) {
    gtk_widget_grab_focus(entry);
    // The text goes in one character at a time, so the entry's handlers run for each one, as they
    // do for typed keys.
    for (const char* character = text.c_str(); *character != '\0';
         character = g_utf8_next_char(character)) {
        int position = gtk_editable_get_position(GTK_EDITABLE(entry));
        // The length is in bytes, not characters: 1 for "7" but 2 for "²".
        gtk_editable_insert_text(GTK_EDITABLE(entry), character,
                                 static_cast<int>(g_utf8_next_char(character) - character),
                                 &position);
    }
    settle();
}

// The signal goes to the text widget inside the entry, where a real Enter arrives, and the entry
// passes it on to its own handlers.
void WindowTest::pressEnter(GtkWidget* entry) {
    // Enter in the entry's text.
    g_signal_emit_by_name(gtk_editable_get_delegate(GTK_EDITABLE(entry)), "activate");
    settle();
}

// Opens a row, fills its entries in order and presses Enter in the last one. `values` must hold at
// least one text, and exactly one for each entry: with another number the wait runs out and the
// result is false.
bool WindowTest::answer(unsigned row, const std::vector<std::string>& values) {
    openMenuRow(row);
    if (!spinUntil([&] { return entries().size() == values.size(); })) {
        return false;
    }
    const std::vector<GtkWidget*> fields = entries();
    for (std::size_t index = 0; index < fields.size(); ++index) {
        type(fields[index], values[index]);
    }
    pressEnter(fields.back());
    return true;
}

GtkWidget* WindowTest::listView() const {
    GtkWidget* found = nullptr;
    walk(topLayer(), [&](GtkWidget* widget) {
        if (found == nullptr && GTK_IS_LIST_VIEW(widget) && gtk_widget_get_mapped(widget)) {
            found = widget;
        }
        return true;
    });
    return found;
}

std::optional<std::string> WindowTest::readClipboard() {
    GdkClipboard* clipboard = gdk_display_get_clipboard(gdk_display_get_default());
    // Shared with the reply, which may come after a timed-out wait.
    auto* read = new std::shared_ptr<std::optional<std::string>>(
        std::make_shared<std::optional<std::string>>());
    // A second owner beside the one given to the reply, so the text's storage lasts until both
    // this function and the reply are done with it.
    const auto result = *read;
    gdk_clipboard_read_text_async(
        clipboard, nullptr,
        [](GObject* source, GAsyncResult* reply, gpointer data) {
            auto* target = static_cast<std::shared_ptr<std::optional<std::string>>*>(data);
            // The text is null when the clipboard holds none or the read fails. That is stored as
            // an empty string, which leaves an empty optional to mean that no reply came in time.
            char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), reply, nullptr);
            **target = text != nullptr ? text : "";
            g_free(text);
            // The reply runs once and owns this pointer, so it deletes it even when nobody waits
            // any longer.
            delete target;
        },
        read);
    spinUntil([&] { return result->has_value(); });
    return *result;
}

GtkWidget* WindowTest::messageDialog() const {
    GListModel* windows = gtk_window_get_toplevels();
    for (guint index = 0; index < g_list_model_get_n_items(windows); ++index) {
        auto* toplevel = static_cast<GtkWidget*>(g_list_model_get_item(windows, index));
        // The list handed out a reference of its own. The toolkit keeps its open windows alive, so
        // the caller gets a borrowed pointer and must not release it.
        g_object_unref(toplevel);
        if (ADW_IS_MESSAGE_DIALOG(toplevel) && gtk_widget_get_visible(toplevel)) {
            return toplevel;
        }
    }
    return nullptr;
}

// Reports controls that stick out of the window and pairs that cover each other, as readable
// sentences; an empty result means neither was found. Only the top layer counts, since a dialog
// covers what is beneath it on purpose.
std::vector<std::string> WindowTest::layoutFaults() const {
    std::vector<std::string> faults;
    GtkWidget* root = GTK_WIDGET(window->window());
    const double width = gtk_widget_get_width(root);
    const double height = gtk_widget_get_height(root);
    struct Placed {
        GtkWidget* widget;
        graphene_rect_t bounds;
    };
    std::vector<Placed> controls;
    const auto describe = [](GtkWidget* widget) {
        std::string name = G_OBJECT_TYPE_NAME(widget);
        if (GTK_IS_LABEL(widget)) {
            name += " '" + std::string(gtk_label_get_text(GTK_LABEL(widget))) + "'";
        } else if (GTK_IS_BUTTON(widget)) {
            name += " '" + buttonTitle(widget) + "'";
        }
        return name;
    };
    const auto collect = [&](GtkWidget* layer) {
        walk(layer, [&](GtkWidget* widget) {
            if (!isControl(widget)) {
                return true;
            }
            graphene_rect_t bounds;
            // Bounds are taken relative to the window, so controls from different containers can
            // be compared.
            if (!gtk_widget_compute_bounds(widget, root, &bounds)) {
                return false;
            }
            constexpr float kSlack = 0.5F;
            // Half a pixel is let pass: in a window 360 wide, a control ending at 360.4 is
            // accepted and one ending at 360.6 is a fault.
            if (bounds.origin.x < -kSlack || bounds.origin.y < -kSlack ||
                bounds.origin.x + bounds.size.width > width + kSlack ||
                bounds.origin.y + bounds.size.height > height + kSlack) {
                faults.push_back(describe(widget) + " falls outside the window");
            }
            controls.push_back(Placed{widget, bounds});
            // What a control holds is its own business (a button's label, a list's rows).
            return false;
        });
    };
    GtkWidget* top = topLayer();
    collect(top);
    if (top == root) {
        controls.clear();
        faults.clear();
        collect(root);
    }
    for (std::size_t first = 0; first < controls.size(); ++first) {
        // Starting after `first` compares each pair once and never a control with itself.
        for (std::size_t second = first + 1; second < controls.size(); ++second) {
            graphene_rect_t overlap;
            // Neighbours that share an edge do intersect, but with no width or height, so the
            // overlap must exceed half a pixel both ways.
            if (graphene_rect_intersection(&controls[first].bounds, &controls[second].bounds,
                                           &overlap) &&
                overlap.size.width > 0.5F && overlap.size.height > 0.5F) {
                faults.push_back(describe(controls[first].widget) + " overlaps " +
                                 describe(controls[second].widget));
            }
        }
    }
    return faults;
}

void WindowTest::capture(const std::string& name) {
    const std::filesystem::path folder(QUORVEX_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    for (const WindowSize size : {kPhone, kDesktop}) {
        resize(size);
        GtkWidget* root = GTK_WIDGET(window->window());
        GskRenderNode* node = nullptr;
        // A frame may not be ready just after the resize, so this tries again on each turn until
        // the window and its popovers can all be drawn.
        spinUntil([&] { return (node = windowWithPopovers(root, size)) != nullptr; });
        ASSERT_NE(node, nullptr) << name;
        GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(root));
        graphene_rect_t area;
        // The image is cut to the window's size, so the part of a popover that reaches beyond it
        // is not in the picture.
        graphene_rect_init(&area, 0, 0, static_cast<float>(size.width),
                           static_cast<float>(size.height));
        GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &area);
        const std::string file = (folder / (name + "-" + std::to_string(size.width) + "x" +
                                            std::to_string(size.height) + ".png"))
                                     .string();
        EXPECT_TRUE(gdk_texture_save_to_png(texture, file.c_str())) << file;
        g_object_unref(texture);
        gsk_render_node_unref(node);
        // Checked after the image is saved, so a layout that fails can still be looked at.
        const auto faults = layoutFaults();
        EXPECT_TRUE(faults.empty()) << name << " at " << size.width << "x" << size.height << ":\n"
                                    << ::testing::PrintToString(faults);
    }
    // Back to the size SetUp() chose, so the rest of the test finds the window as before.
    resize(kPhone);
}

} // namespace quorvex
