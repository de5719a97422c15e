#include "cli/command_line.hpp"

#include <cstring>

#ifdef QUORVEX_HAS_TERMINAL
#include "terminal/terminal_application.hpp"
#endif

namespace {

#ifdef QUORVEX_HAS_TERMINAL
// The application's own launch argument: screenshot mode belongs to the interactive front end.
constexpr const char* kScreenshotArgument = "--quorvexScreenshots";

bool wantsInteractiveApplication(int argc, char** argv) {
    return argc <= 1 || (argc == 2 && std::strcmp(argv[1], kScreenshotArgument) == 0);
}
#endif

} // namespace

// With a command, the command line; with no arguments, the interactive terminal application
// when it is built in, else the command line's help.
int main(int argc, char** argv) {
#ifdef QUORVEX_HAS_TERMINAL
    if (wantsInteractiveApplication(argc, argv)) {
        return quorvex::runTerminalApplication(argc, argv);
    }
#endif
    return quorvex::cli::runCommandLineProcess(argc, argv);
}
