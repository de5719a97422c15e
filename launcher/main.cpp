#include "cli/command_line.hpp"
#include "terminal/terminal_application.hpp"

#include <cstring>

namespace {

// The application's own launch argument: screenshot mode belongs to the interactive front end.
constexpr const char* kScreenshotArgument = "--quorvexScreenshots";

bool wantsInteractiveApplication(int argc, char** argv) {
    return argc <= 1 || (argc == 2 && std::strcmp(argv[1], kScreenshotArgument) == 0);
}

} // namespace

// With a command, the command line; with no arguments, the interactive terminal application.
int main(int argc, char** argv) {
    if (wantsInteractiveApplication(argc, argv)) {
        return quorvex::runTerminalApplication(argc, argv);
    }
    return quorvex::cli::runCommandLineProcess(argc, argv);
}
