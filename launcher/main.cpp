#include "app/application_main.hpp"
#include "app/launch_arguments.hpp"
#include "cli/command_line.hpp"
#include "terminal/terminal_application.hpp"

#include <string>
#include <vector>

namespace {

// The application as the terminal front end runs it: the terminal knows only the toolkit.
quorvex::HostedApplication hostedApplication() {
    return {
        .launchRefusal =
            [](const std::vector<std::string>& arguments) {
                return quorvex::parseLaunchArguments(arguments).error;
            },
        .main = quorvex::applicationMain,
        .continueActivityCommand = quorvex::continueActivityCommand,
    };
}

} // namespace

// With a command, the command line; with no arguments or the application's own launch
// arguments (screenshot mode, a quick action, an activity), the interactive application.
int main(int argc, char** argv) {
    if (quorvex::isApplicationLaunch(std::vector<std::string>(argv, argv + argc))) {
        return quorvex::runTerminalApplication(argc, argv, hostedApplication());
    }
    return quorvex::cli::runCommandLineProcess(argc, argv);
}
