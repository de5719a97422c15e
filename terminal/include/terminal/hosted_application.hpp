#pragma once

#include "platform/services.hpp"

#include <functional>
#include <string>
#include <vector>

namespace quorvex {

// The shell command that continues a user activity of the given type: what a voice shortcut
// offers where no voice assistant listens.
using ActivityCommand = std::function<std::string(const std::string& activityType)>;

// What the launcher hands the terminal of the application it runs: the terminal knows the
// toolkit, never an application.
struct HostedApplication {
    // Why these launch arguments (the program name first) cannot start the application;
    // empty when they can.
    std::function<std::string(const std::vector<std::string>& arguments)> launchRefusal;
    // Installs the services, launches the application and turns the main loop installed with
    // setApplicationMainLoop; answers the exit status.
    std::function<int(std::vector<std::string> arguments, PlatformServices services)> main;
    ActivityCommand continueActivityCommand;
};

// The command the voice-shortcut button shows under its phrase, for the whole process (the
// interactive application sets it from what the launcher handed it); without one the button
// shows its phrase alone. Main thread only.
void setContinueActivityCommand(ActivityCommand command);

} // namespace quorvex
