#pragma once

#include "app/app_delegate.hpp"
#include "platform/services.hpp"
#include "platform/ui_application.hpp"
#include "platform/ui_window.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// What a front end gets back from a launch.
struct LaunchedApplication {
    std::shared_ptr<AppDelegate> delegate;
    // The key window: a navigation controller with the main menu at its root.
    std::shared_ptr<UIWindow> window;
    // The delegate's answer to applicationDidFinishLaunchingWithOptions.
    bool didFinishLaunching = false;
};

// Starts the application without running the main loop, for a front end that turns the loop
// itself (RunLoop::main()) or runs headless: installs the services, registers the interface
// file "Main", fills the information dictionary (bundle identifier, version), then launches
// UIApplication::sharedApplication() with a new AppDelegate and the launch arguments (the
// program name first, as a command line gives them). Main thread only.
LaunchedApplication launchApplication(std::vector<std::string> arguments, PlatformServices services,
                                      std::optional<UIApplicationLaunchOptions> options = {});

// The program entry: prepares the process as launchApplication does, then hands control to
// UIApplicationMain with AppDelegate, which turns the main loop (the one installed with
// setApplicationMainLoop, if any) until it stops. Answers 0 when the loop returns.
int applicationMain(std::vector<std::string> arguments, PlatformServices services);

} // namespace quorvex
