// quorvex_window_bench: the window's own times, wall clock, on a display (xvfb-run):
//   launch      from main to the first frame of the main menu drawn
//   list        from Enter on List's second field ([1, 10^9]) to the first frame with rows
//   bottom      from the Bottom button to the frame showing the last prime (the button
//               shows itself pressed for a moment first, as activated from the keyboard)
//   peak memory the process's maximum resident set
// Usage: xvfb-run -a dbus-run-session -- env GSK_RENDERER=cairo quorvex_window_bench
// (a session bus, as a desktop has: GTK's accessibility warns without one)
#include "app/application_main.hpp"
#include "desktop/desktop_window.hpp"
#include "platform/run_loop.hpp"

#include <adwaita.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

// Turns the loop until the condition holds and a frame has been drawn after that.
Clock::time_point drawnWhen(GtkWidget* window, const std::function<bool()>& condition) {
    while (!condition()) {
        g_main_context_iteration(nullptr, true);
    }
    bool painted = false;
    GdkFrameClock* frames = gtk_widget_get_frame_clock(window);
    const gulong handler = g_signal_connect_swapped(
        frames, "after-paint", G_CALLBACK(+[](bool* done) { *done = true; }), &painted);
    gtk_widget_queue_draw(window);
    while (!painted) {
        g_main_context_iteration(nullptr, true);
    }
    g_signal_handler_disconnect(frames, handler);
    return Clock::now();
}

template <class Match>
GtkWidget* find(GtkWidget* root, const Match& match) {
    if (!gtk_widget_get_mapped(root)) {
        return nullptr;
    }
    if (match(root)) {
        return root;
    }
    for (GtkWidget* child = gtk_widget_get_first_child(root); child != nullptr;
         child = gtk_widget_get_next_sibling(child)) {
        if (GtkWidget* found = find(child, match)) {
            return found;
        }
    }
    return nullptr;
}

GtkWidget* labelled(GtkWidget* root, const std::string& text) {
    return find(root, [&](GtkWidget* widget) {
        return GTK_IS_LABEL(widget) && text == gtk_label_get_text(GTK_LABEL(widget));
    });
}

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

} // namespace

int main() {
    const auto start = Clock::now();
    adw_init();
    quorvex::launchApplication({"quorvex-gtk", "--quorvexScreenshots"}, {});
    quorvex::DesktopWindow window(nullptr, {});
    GtkWidget* root = GTK_WIDGET(window.window());
    gtk_window_set_default_size(window.window(), 1024, 768);
    window.present();
    const auto menu = drawnWhen(root, [&] { return labelled(root, "Randomize") != nullptr; });

    GtkWidget* list = find(root, [](GtkWidget* widget) { return GTK_IS_LIST_VIEW(widget); });
    gtk_widget_activate_action(list, "list.activate-item", "u", 1U);
    GtkWidget* second = nullptr;
    drawnWhen(root, [&] {
        int count = 0;
        find(root, [&](GtkWidget* widget) {
            if (GTK_IS_ENTRY(widget) && ++count == 2) {
                second = widget;
            }
            return false;
        });
        return second != nullptr;
    });
    GtkWidget* first = find(root, [](GtkWidget* widget) { return GTK_IS_ENTRY(widget); });
    int position = 0;
    gtk_editable_insert_text(GTK_EDITABLE(first), "1", -1, &position);
    position = 0;
    gtk_editable_insert_text(GTK_EDITABLE(second), "1000000000", -1, &position);
    const auto enter = Clock::now();
    g_signal_emit_by_name(gtk_editable_get_delegate(GTK_EDITABLE(second)), "activate");
    const auto rows = drawnWhen(root, [&] { return labelled(root, "1.") != nullptr; });

    GtkWidget* bottom = find(root, [](GtkWidget* widget) {
        return GTK_IS_BUTTON(widget) && labelled(widget, "Bottom") != nullptr;
    });
    const auto jump = Clock::now();
    gtk_widget_activate(bottom);
    const auto last = drawnWhen(root, [&] { return labelled(root, "999999937") != nullptr; });

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("launch to the menu drawn: %.3f s\n", seconds(menu - start));
    std::printf("List [1, 10^9], Enter to the first rows drawn: %.3f s\n", seconds(rows - enter));
    std::printf("Bottom to the last prime drawn: %.3f s\n", seconds(last - jump));
    std::printf("peak memory: %ld MB\n", usage.ru_maxrss / 1024);
    std::fflush(stdout);
    std::_Exit(0);
}
