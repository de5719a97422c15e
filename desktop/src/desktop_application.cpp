#include "desktop/desktop_application.hpp"

#include "desktop/desktop_services.hpp"
#include "desktop/desktop_window.hpp"
#include "platform/ui_application.hpp"

#include <adwaita.h>

#include <cstdio>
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

} // namespace

int runDesktopApplication(const DesktopLaunch& launch, int argc, char** argv) {
    AdwApplication* application =
        adw_application_new(launch.applicationId.c_str(), applicationFlags());
    Running running{launch, nullptr};
    g_signal_connect(application, "command-line", G_CALLBACK(commandLine), &running);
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
    setApplicationMainLoop([application, argv] {
        char* programOnly[] = {argv[0], nullptr};
        g_application_run(G_APPLICATION(application), 1, programOnly);
    });
    const int status = launch.applicationMain(std::vector<std::string>(argv, argv + argc),
                                              makeDesktopServices(GTK_APPLICATION(application)));
    setApplicationMainLoop({});
    running.window.reset();
    g_object_unref(application);
    return status;
}

} // namespace quorvex
