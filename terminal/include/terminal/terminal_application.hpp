#pragma once

namespace quorvex {

// The interactive application in the terminal: takes over the terminal, launches the
// application on the main menu and runs it until the user quits. Answers the process's exit
// status; 1 when there is no terminal to run in.
int runTerminalApplication(int argc, char** argv);

} // namespace quorvex
