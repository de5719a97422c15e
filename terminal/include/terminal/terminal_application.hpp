#pragma once

#include "terminal/hosted_application.hpp"

namespace quorvex {

// The interactive application in the terminal: takes over the terminal, launches the
// application the launcher handed (as its launch arguments ask) with the terminal's event loop
// as its main loop, and runs it until the user quits. Answers the process's exit status: 2 for
// launch arguments the application refuses, 1 when there is no terminal to run in.
int runTerminalApplication(int argc, char** argv, const HostedApplication& application);

} // namespace quorvex
