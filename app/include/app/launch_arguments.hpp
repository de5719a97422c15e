#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// The application's own launch arguments: "--quorvexScreenshots", "--quick-action TYPE" (start
// as if from the quick action TYPE) and "--continue-activity TYPE" (start by continuing the
// user activity TYPE); a value may also follow an equals sign. Every type acts alike.
struct LaunchArguments {
    bool screenshots = false;
    std::optional<std::string> quickActionType;
    std::optional<std::string> activityType;
    // Why the arguments cannot start the application; empty when they can.
    std::string error;
};

// `arguments` as a command line gives them, the program name first.
LaunchArguments parseLaunchArguments(const std::vector<std::string>& arguments);

// Whether a command line asks for the interactive application rather than a command: no
// arguments, or a first argument that is one of the application's launch arguments.
bool isApplicationLaunch(const std::vector<std::string>& arguments);

// The command line that continues the activity `type`: "quorvex --continue-activity TYPE".
std::string continueActivityCommand(const std::string& type);

// The names of the launch arguments, for usage texts.
inline constexpr const char* kQuickActionArgument = "--quick-action";
inline constexpr const char* kContinueActivityArgument = "--continue-activity";

} // namespace quorvex
