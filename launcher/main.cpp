#include "app/launch_arguments.hpp"
#include "cli/command_line.hpp"
#include "terminal/terminal_application.hpp"

#include <string>
#include <vector>

// With a command, the command line; with no arguments or the application's own launch
// arguments (screenshot mode, a quick action, an activity), the interactive application.
int main(int argc, char** argv) {
    if (quorvex::isApplicationLaunch(std::vector<std::string>(argv, argv + argc))) {
        return quorvex::runTerminalApplication(argc, argv);
    }
    return quorvex::cli::runCommandLineProcess(argc, argv);
}
