#pragma once

#include "platform/services.hpp"

#include <functional>
#include <string>
#include <vector>

namespace quorvex {

// How the launcher joins the application to the window front end.
struct DesktopLaunch {
    // The application's identifier: one running instance per identifier and session.
    std::string applicationId;
    // The application's one launch path, run with GLib's main loop as its main loop.
    std::function<int(std::vector<std::string> arguments, PlatformServices services)>
        applicationMain;
    // A later launch's arguments (a quick action, an activity to continue), delivered to the
    // running application.
    std::function<void(const std::vector<std::string>& arguments)> deliverLaterLaunch;
    // The command that continues an activity.
    std::function<std::string(const std::string& activityType)> continueActivityCommand;
};

// Runs the application in a window. A second launch in the same session hands its arguments
// to the running instance, whose window comes to the front; without a session bus every launch
// opens its own window. Answers the exit status.
int runDesktopApplication(const DesktopLaunch& launch, int argc, char** argv);

} // namespace quorvex
