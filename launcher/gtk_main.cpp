#include "app/application_main.hpp"
#include "app/launch_arguments.hpp"
#include "desktop/desktop_application.hpp"
#include "look/app_settings.hpp"
#include "platform/dispatch_queue.hpp"
#include "platform/ui_application.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// How long a calculation still running may take to end once the window has closed.
constexpr std::chrono::milliseconds kWorkFinishBound{2000};

// A later launch's quick action or activity reaches the running application as the system
// delivers them there.
void deliverLaterLaunch(const std::vector<std::string>& arguments) {
    const quorvex::LaunchArguments launch = quorvex::parseLaunchArguments(arguments);
    auto& application = quorvex::UIApplication::sharedApplication();
    if (launch.quickActionType) {
        application.performShortcutItem(std::make_shared<quorvex::UIApplicationShortcutItem>(
            *launch.quickActionType, *launch.quickActionType));
    }
    if (launch.activityType) {
        application.continueUserActivity(
            std::make_shared<quorvex::NSUserActivity>(*launch.activityType));
    }
}

std::string continueActivityCommand(const std::string& type) {
    return std::string("quorvex-gtk ") + quorvex::kContinueActivityArgument + " " + type;
}

} // namespace

// The application in a window: the same launch arguments as the terminal application.
int main(int argc, char** argv) {
    if (const auto launch = quorvex::parseLaunchArguments(std::vector<std::string>(argv, argv + argc));
        !launch.error.empty()) {
        std::fprintf(stderr, "quorvex-gtk: %s\n", launch.error.c_str());
        return 2;
    }
    const quorvex::DesktopLaunch launch{std::string(quorvex::kBundleIdentifier),
                                        quorvex::applicationMain, deliverLaterLaunch,
                                        continueActivityCommand};
    const int status = quorvex::runDesktopApplication(launch, argc, argv);
    // A calculation still running ends before main does; one that does not must never meet
    // static objects being destroyed.
    if (!quorvex::DispatchQueue::finishSerialQueues(kWorkFinishBound)) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
