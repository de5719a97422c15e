#include "desktop/desktop_application.hpp"

#include "desktop/desktop_services.hpp"
#include "desktop/desktop_window.hpp"
#include "platform/ui_application.hpp"

#include <adwaita.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <glib-unix.h>
#include <memory>

namespace quorvex {

namespace {

struct Running {
    const DesktopLaunch& launch;
    std::unique_ptr<DesktopWindow> window;
};

// The first command line is this process's own: it opens the window on the application just
// launched. Later ones come from later launches in the session.
int commandLine(GApplication* application, GApplicationCommandLine* line, Running* running) {
    if (!running->window) {
        DesktopOptions options;
        options.continueActivityCommand = running->launch.continueActivityCommand;
        running->window =
            std::make_unique<DesktopWindow>(GTK_APPLICATION(application), std::move(options));
        running->window->present();
        return 0;
    }
    int count = 0;
    char** argv = g_application_command_line_get_arguments(line, &count);
    const std::vector<std::string> arguments(argv, argv + count);
    g_strfreev(argv);
    running->launch.deliverLaterLaunch(arguments);
    running->window->present();
    running->window->requestSync();
    return 0;
}

// Without a session bus there is no running instance to hand a launch to, and asking for
// one would fail: then every launch opens a window of its own.
GApplicationFlags applicationFlags() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return GApplicationFlags(G_APPLICATION_HANDLES_COMMAND_LINE | G_APPLICATION_NON_UNIQUE);
    }
    g_object_unref(bus);
    return G_APPLICATION_HANDLES_COMMAND_LINE;
}

// Ctrl+Q, and SIGINT, SIGTERM or SIGHUP (Ctrl-C where it was started, the session ending),
// quit as closing the window does. Installed at the application's start-up.
void installQuitting(GApplication* application, gpointer /*unused*/) {
    GSimpleAction* quit = g_simple_action_new("quit", nullptr);
    g_signal_connect_swapped(quit, "activate", G_CALLBACK(g_application_quit), application);
    g_action_map_add_action(G_ACTION_MAP(application), G_ACTION(quit));
    g_object_unref(quit);
    const char* const accelerators[] = {"<Control>q", nullptr};
    gtk_application_set_accels_for_action(GTK_APPLICATION(application), "app.quit", accelerators);
}

// The quit signal that ended the loop, or 0.
int gQuitSignal = 0;

// Runs the application's loop with the quit signals turned into quitting; then the
// application ends, however the loop did.
void runUntilQuit(AdwApplication* application, char* program) {
    struct Quitting {
        AdwApplication* application;
        int signal;
    };
    std::array<Quitting, 3> quitting{Quitting{application, SIGINT}, Quitting{application, SIGTERM},
                                     Quitting{application, SIGHUP}};
    std::array<guint, 3> sources{};
    for (std::size_t i = 0; i < quitting.size(); ++i) {
        sources[i] = g_unix_signal_add(
            quitting[i].signal,
            [](gpointer data) {
                const auto* asked = static_cast<const Quitting*>(data);
                gQuitSignal = asked->signal;
                g_application_quit(G_APPLICATION(asked->application));
                return gboolean(G_SOURCE_CONTINUE);
            },
            &quitting[i]);
    }
    char* programOnly[] = {program, nullptr};
    g_application_run(G_APPLICATION(application), 1, programOnly);
    for (const guint source : sources) {
        g_source_remove(source);
    }
    UIApplication::sharedApplication().terminate();
}

} // namespace

int runDesktopApplication(const DesktopLaunch& launch, int argc, char** argv) {
    AdwApplication* application =
        adw_application_new(launch.applicationId.c_str(), applicationFlags());
    Running running{launch, nullptr};
    g_signal_connect(application, "command-line", G_CALLBACK(commandLine), &running);
    g_signal_connect(application, "startup", G_CALLBACK(installQuitting), nullptr);
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(application), nullptr, &error)) {
        std::fprintf(stderr, "quorvex-gtk: %s\n", error->message);
        g_error_free(error);
        g_object_unref(application);
        return 1;
    }
    if (g_application_get_is_remote(G_APPLICATION(application))) {
        // The running instance takes this launch's arguments and comes to the front.
        const int status = g_application_run(G_APPLICATION(application), argc, argv);
        g_object_unref(application);
        return status;
    }
    setApplicationMainLoop([application, argv] { runUntilQuit(application, argv[0]); });
    const int status = launch.applicationMain(std::vector<std::string>(argv, argv + argc),
                                              makeDesktopServices(GTK_APPLICATION(application)));
    setApplicationMainLoop({});
    running.window.reset();
    g_object_unref(application);
    // Quit by a signal: the status a shell gives a program that signal ended.
    return gQuitSignal != 0 ? 128 + gQuitSignal : status;
}

} // namespace quorvex
