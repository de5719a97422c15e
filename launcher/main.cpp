#include "cli/command_line.hpp"
#include "look/theme.hpp"
#include "terminal/terminal_application.hpp"

#include <string_view>

namespace {

// Screenshot mode is the application's own launch argument, not a command.
bool wantsInteractiveApplication(int argc, char** argv) {
    return argc <= 1 || (argc == 2 && argv[1] == std::string_view(quorvex::kScreenshotsArgument));
}

} // namespace

// With a command, the command line; with no arguments, the interactive terminal application.
int main(int argc, char** argv) {
    if (wantsInteractiveApplication(argc, argv)) {
        return quorvex::runTerminalApplication(argc, argv);
    }
    return quorvex::cli::runCommandLineProcess(argc, argv);
}
