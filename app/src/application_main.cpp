/*
 * Sets the process up, turns the parsed launch arguments into launch options and runs the
 * application until its main loop returns. Both entries take the same path; launchApplication only
 * swaps in a loop that ends at once, then reads the delegate and key window from the shared
 * application. The setup comes before UIApplicationMain, so the scenes and the version are in
 * place when launching begins.
 */
#include "app/application_main.hpp"

#include "app/launch_arguments.hpp"
#include "app/main_interface.hpp"
#include "look/app_settings.hpp"
#include "platform/ns_bundle.hpp"
#include "platform/ui_application.hpp"
#include "quorvex/version.hpp"

namespace quorvex {

namespace {

void prepareProcess(PlatformServices services) {
    installPlatformServices(std::move(services));
    registerMainInterface();
    NSBundle::mainBundle().setInfoDictionary({
        {std::string(kBundleIdentifierKey), std::string(kBundleIdentifier)},
        {std::string(kBundleShortVersionKey), std::string(kVersion)},
    });
}

// What the system hands the application for these launch arguments: the quick action or the
// activity they name, or nothing for a plain launch.
std::optional<UIApplicationLaunchOptions> launchOptions(const LaunchArguments& launch) {
    // Arguments with an error give a plain launch, whatever was read before the error.
    if (!launch.error.empty()) {
        return std::nullopt;
    }
    UIApplicationLaunchOptions options;
    if (launch.quickActionType) {
        options[UIApplicationLaunchOptionsShortcutItemKey] =
            std::make_shared<UIApplicationShortcutItem>(*launch.quickActionType,
                                                        *launch.quickActionType);
    }
    if (launch.activityType) {
        options[UIApplicationLaunchOptionsUserActivityKey] =
            std::make_shared<NSUserActivity>(*launch.activityType);
    }
    // An empty map becomes no options at all, so AppDelegate takes its shortest path for a plain
    // launch.
    if (options.empty()) {
        return std::nullopt;
    }
    return options;
}

} // namespace

int applicationMain(std::vector<std::string> arguments, PlatformServices services) {
    prepareProcess(std::move(services));
    // Parsing has to come before the vector is moved into UIApplicationMain.
    auto options = launchOptions(parseLaunchArguments(arguments));
    return UIApplicationMain(
        std::move(arguments), [] { return std::make_shared<AppDelegate>(); }, std::move(options));
}

LaunchedApplication launchApplication(std::vector<std::string> arguments,
                                      PlatformServices services) {
    setApplicationMainLoop([] {});
    applicationMain(std::move(arguments), std::move(services));
    // Takes the idle loop out again, so a later applicationMain in this process does not return at
    // once.
    setApplicationMainLoop({});
    const UIApplication& application = UIApplication::sharedApplication();
    return {std::dynamic_pointer_cast<AppDelegate>(application.delegate()),
            application.keyWindow()};
}

} // namespace quorvex
