#pragma once

#include "app/app_delegate.hpp"
#include "platform/services.hpp"
#include "platform/ui_window.hpp"

#include <memory>
#include <string>
#include <vector>

namespace quorvex {

// The program entry: installs the services, registers the interface file "Main", fills the
// information dictionary (bundle identifier, version), then hands control to UIApplicationMain
// with AppDelegate and the launch options that the launch arguments ask for (a quick action or
// an activity to continue, see launch_arguments.hpp; front ends refuse unsound arguments
// before calling this). UIApplicationMain launches and turns the main loop: the one a front end
// installed with setApplicationMainLoop (the terminal's event loop), else RunLoop::run.
// Answers 0 when the loop returns. Main thread only.
int applicationMain(std::vector<std::string> arguments, PlatformServices services);

// What a headless launch leaves behind.
struct LaunchedApplication {
    std::shared_ptr<AppDelegate> delegate;
    // The key window: a navigation controller with the main menu at its root.
    std::shared_ptr<UIWindow> window;
};

// applicationMain with a main loop that returns at once, for tests and tools that turn the
// loop themselves (RunLoop::main()).
LaunchedApplication launchApplication(std::vector<std::string> arguments,
                                      PlatformServices services);

} // namespace quorvex
