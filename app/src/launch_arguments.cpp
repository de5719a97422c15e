/*
 * Tells application launches from commands and reads the launch arguments into a LaunchArguments.
 * isApplicationLaunch looks at the first argument alone, while parseLaunchArguments goes on until
 * the end or the first error, which it hands back as text. Both recognise the options that take a
 * TYPE through namesArgument.
 */
#include "app/launch_arguments.hpp"

#include "look/theme.hpp"

#include <array>
#include <string_view>

namespace quorvex {

namespace {

constexpr const char* kProgramName = "quorvex";

constexpr std::array<std::string_view, 3> kArgumentNames{kScreenshotsArgument, kQuickActionArgument,
                                                         kContinueActivityArgument};

// "--name" alone or "--name=value".
bool namesArgument(std::string_view argument, std::string_view name) {
    // For the name --quick-action, --quick-action=a matches but --quick-actions does not, as an s
    // stands where the equals sign must. The size test comes first, so the index stays inside the
    // text.
    return argument.starts_with(name) &&
           (argument.size() == name.size() || argument[name.size()] == '=');
}

// Reads the value of the option `name` at `index` (inline or the next argument) into `value`;
// moves `index` past what it read. Answers an error text, empty when all went well.
std::string readValue(const std::vector<std::string>& arguments, std::size_t& index,
                      std::string_view name, std::optional<std::string>& value) {
    const std::string& argument = arguments[index];
    std::string text;
    // A longer argument has its equals sign right after the name, as namesArgument checked. In
    // --quick-action=a.b the name takes 14 characters, so the value starts at index 15.
    if (argument.size() > name.size()) {
        text = argument.substr(name.size() + 1);
    } else if (index + 1 < arguments.size()) {
        text = arguments[++index];
    }
    // Tested after the read, so a repeated option is reported as given twice even when its second
    // value is empty.
    if (value) {
        return std::string(name) + " is given twice";
    }
    if (text.empty()) {
        return std::string(name) + " needs a TYPE";
    }
    value = std::move(text);
    return {};
}

} // namespace

LaunchArguments parseLaunchArguments(const std::vector<std::string>& arguments) {
    LaunchArguments launch;
    for (std::size_t index = 1; index < arguments.size() && launch.error.empty(); ++index) {
        const std::string& argument = arguments[index];
        // An exact match: with =1 appended, isApplicationLaunch still accepts the argument, but
        // here it ends as unexpected.
        if (argument == kScreenshotsArgument) {
            launch.screenshots = true;
        } else if (namesArgument(argument, kQuickActionArgument)) {
            launch.error =
                readValue(arguments, index, kQuickActionArgument, launch.quickActionType);
        } else if (namesArgument(argument, kContinueActivityArgument)) {
            launch.error =
                readValue(arguments, index, kContinueActivityArgument, launch.activityType);
        } else {
            launch.error = "unexpected argument '" + argument + "': the application takes " +
                           kQuickActionArgument + " TYPE, " + kContinueActivityArgument +
                           " TYPE and " + kScreenshotsArgument + "; commands are listed by " +
                           "`quorvex --help`";
        }
    }
    // Thanks to this check, launch options built from arguments without an error hold at most one
    // entry.
    if (launch.error.empty() && launch.quickActionType && launch.activityType) {
        launch.error = std::string(kQuickActionArgument) + " and " + kContinueActivityArgument +
                       " start the application in two ways; give one";
    }
    return launch;
}

std::string continueActivityCommand(const std::string& type) {
    return std::string(kProgramName) + " " + kContinueActivityArgument + " " + type;
}

bool isApplicationLaunch(const std::vector<std::string>& arguments) {
    // The program name alone, or an empty list, counts as having no arguments.
    if (arguments.size() <= 1) {
        return true;
    }
    for (const std::string_view name : kArgumentNames) {
        if (namesArgument(arguments[1], name)) {
            return true;
        }
    }
    return false;
}

} // namespace quorvex
